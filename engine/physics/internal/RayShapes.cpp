/*
 * Finds where a ray first enters a sphere, box, capsule or convex set of planes centred on or
 * expressed in the shape's own frame. Round surfaces are solved as quadratics in the distance
 * along the ray, while flat-sided shapes narrow an entry/exit interval one slab or plane at a
 * time. The capsule test combines both cap spheres with the cylinder side and keeps the nearest
 * entry. No state is shared, and t and n are written only when a test returns true.
 */
#include "engine/physics/internal/RayShapes.h"

#include <cmath>

namespace engine::physics_detail {

bool RaySphere(const btVector3& o, const btVector3& d, btScalar maxT, btScalar r, btScalar& t,
               btVector3& n) {
    // Because d is unit length, the surface satisfies s*s + 2*b*s + c = 0. With o = (-5, 0, 0), d
    // = (1, 0, 0) and r = 2, b = -5, c = 21 and disc = 4, so hit = 3 and n = (-1, 0, 0).
    const btScalar b = o.dot(d);
    const btScalar c = o.dot(o) - r * r;
    if (c < 0) return false;  // starts inside
    if (b > 0) return false;  // outside (or on the surface) and going away
    const btScalar disc = b * b - c;
    if (disc < 0) return false;
    btScalar hit = -b - std::sqrt(disc);
    if (hit < 0) hit = 0;
    if (hit > maxT) return false;
    t = hit;
    n = (o + d * hit) / r;
    return true;
}

bool RayBox(const btVector3& o, const btVector3& d, btScalar maxT, const btVector3& he, btScalar& t,
            btVector3& n) {
    btScalar tmin = -BT_LARGE_FLOAT, tmax = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab never crosses its faces, so it only has to lie between them;
        // dividing by d[i] would be meaningless.
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (o[i] < -he[i] || o[i] > he[i]) return false;
            continue;
        }
        const btScalar inv = 1 / d[i];
        btScalar t1 = (-he[i] - o[i]) * inv;
        btScalar t2 = (he[i] - o[i]) * inv;
        btScalar s = -1;  // entering through the face at -he
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        // The last slab entered decides the face hit. The strict comparison leaves an exact edge
        // tie with the earlier axis.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return false;
    }
    // tmin == 0 passes, so an origin on a face and heading inward still hits.
    if (axis < 0 || tmin < 0) return false;  // inside (or behind)
    if (tmin > maxT) return false;
    t = tmin;
    n.setValue(0, 0, 0);
    n[axis] = sign;
    return true;
}

namespace {
// First entry of the ray into the sphere at `c`, with the origin known to be outside
// the whole capsule (so entering from inside is not a case here).
bool EnterSphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r,
                 btScalar& t) {
    const btVector3 oc = o - c;
    const btScalar b = oc.dot(d);
    const btScalar cc = oc.dot(oc) - r * r;
    if (b > 0 && cc > 0) return false;
    const btScalar disc = b * b - cc;
    if (disc < 0) return false;
    btScalar hit = -b - std::sqrt(disc);
    if (hit < 0) hit = 0;
    t = hit;
    return true;
}
}  // namespace

bool RayCapsule(const btVector3& o, const btVector3& d, btScalar maxT, btScalar r,
                btScalar halfSegment, int axis, btScalar& t, btVector3& n) {
    // Inside test: distance from the origin to the core segment.
    btVector3 core(0, 0, 0);
    core[axis] = btClamped(o[axis], -halfSegment, halfSegment);
    if ((o - core).length2() < r * r) return false;

    btScalar best = BT_LARGE_FLOAT;
    btVector3 bestN(0, 0, 0);
    // Side of the cylinder.
    btVector3 op = o, dp = d;
    op[axis] = 0;
    dp[axis] = 0;
    const btScalar a = dp.length2();
    // A ray along the axis cannot cross the side, so it is left to the caps.
    if (a > btScalar(1e-12)) {
        const btScalar b = op.dot(dp);
        const btScalar c = op.length2() - r * r;
        const btScalar disc = b * b - a * c;
        if (disc >= 0 && !(b > 0 && c > 0)) {
            btScalar hit = (-b - std::sqrt(disc)) / a;
            if (hit < 0) hit = 0;
            const btScalar along = o[axis] + d[axis] * hit;
            // Also rejects an origin beyond a cap but within the radius: its negative root was
            // clamped to 0, leaving `along` outside the segment.
            if (along >= -halfSegment && along <= halfSegment) {
                best = hit;
                bestN = (op + dp * hit) / r;
            }
        }
    }
    // The two caps.
    for (int s = -1; s <= 1; s += 2) {
        btVector3 c(0, 0, 0);
        c[axis] = halfSegment * btScalar(s);
        btScalar hit;
        // The capsule is the union of these pieces, so its first entry is the smallest of theirs.
        if (EnterSphere(o, d, c, r, hit) && hit < best) {
            best = hit;
            bestN = (o + d * hit - c) / r;
        }
    }
    if (best > maxT) return false;
    t = best;
    n = bestN;
    return true;
}

bool RayPlanes(const btVector3& o, const btVector3& d, btScalar maxT,
               std::span<const btVector4> planes, btScalar& t, btVector3& n) {
    if (planes.empty()) return false;
    btScalar tmin = -BT_LARGE_FLOAT, tmax = BT_LARGE_FLOAT;
    int enter = -1;
    for (size_t i = 0; i < planes.size(); ++i) {
        const btVector4& p = planes[i];
        const btVector3 pn(p.x(), p.y(), p.z());
        const btScalar dist = pn.dot(o) + p.w();  // > 0 outside this plane
        const btScalar denom = pn.dot(d);
        if (std::fabs(denom) < btScalar(1e-12)) {
            if (dist > 0) return false;
            continue;
        }
        const btScalar hit = -dist / denom;
        if (denom < 0) {  // entering
            // A convex solid is entered only once the ray is behind every plane, hence the latest
            // entry and, below, the earliest exit.
            if (hit > tmin) {
                tmin = hit;
                enter = static_cast<int>(i);
            }
        } else if (hit < tmax) {
            tmax = hit;
        }
        if (tmin > tmax) return false;
    }
    if (enter < 0 || tmin < 0 || tmin > maxT) return false;
    t = tmin;
    const btVector4& p = planes[static_cast<size_t>(enter)];
    // The normal is copied without normalising, so it is unit length only if the plane's is.
    n.setValue(p.x(), p.y(), p.z());
    return true;
}

}  // namespace engine::physics_detail
