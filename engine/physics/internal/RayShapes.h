// Private to engine/physics: exact ray tests against the primitive shapes, in the
// shape's own frame. `d` is unit length. A ray whose origin lies inside the shape
// misses it (see Physics.h); on the surface and going in, it hits at t = 0.
#pragma once

#include <span>

#include "engine/physics/internal/BulletCommon.h"

namespace engine::physics_detail {

bool RaySphere(const btVector3& o, const btVector3& d, btScalar maxT, btScalar r, btScalar& t,
               btVector3& n);
bool RayBox(const btVector3& o, const btVector3& d, btScalar maxT, const btVector3& he, btScalar& t,
            btVector3& n);
// Capsule along `axis` (0, 1, 2): cap centres at ±halfSegment on that axis.
bool RayCapsule(const btVector3& o, const btVector3& d, btScalar maxT, btScalar r,
                btScalar halfSegment, int axis, btScalar& t, btVector3& n);
// Convex polyhedron given by outward planes (x, y, z = normal, w = d; inside n·p + d < 0).
bool RayPlanes(const btVector3& o, const btVector3& d, btScalar maxT,
               std::span<const btVector4> planes, btScalar& t, btVector3& n);

// Ray against an axis-aligned box (slab test) over [0, maxT], grown by `pad`.
inline bool RayHitsAabb(const btVector3& o, const btVector3& invD, btScalar maxT,
                        const btVector3& mn, const btVector3& mx, btScalar pad) {
    btScalar t0 = 0, t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        btScalar a = (mn[i] - pad - o[i]) * invD[i];
        btScalar b = (mx[i] + pad - o[i]) * invD[i];
        if (a > b) std::swap(a, b);
        // NaN from 0 × inf (origin on a slab face of a parallel ray) keeps the interval.
        if (a > t0) t0 = a;
        if (b < t1) t1 = b;
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace engine::physics_detail
