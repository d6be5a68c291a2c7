/*
 * Turns the colliders of a physics world into coloured line segments for a debug view. Build
 * flushes pending changes, then for each collider with a shape picks a colour from its state and
 * lets EmitShape draw an outline according to the shape's kind. The lines go through an Emitter
 * that appends to the caller's vector. Meshes and terrains can be limited to a window around a
 * focus point, which keeps the line count down in large scenes.
 */
#include "engine/physics/PhysicsDebugLines.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

using physics_detail::ColliderRec;
using physics_detail::FromBt;
using physics_detail::ShapeKind;
using physics_detail::ToBt;

namespace {

// Lives for one collider: it refers to the caller's vector and gives every line the same colour.
struct Emitter {
    std::vector<PhysicsDebugLine>& out;
    Vector4 color;
    void Line(const btVector3& a, const btVector3& b) {
        out.push_back({FromBt(a), FromBt(b), color});
    }
    // A circle of radius r around `c` in the plane spanned by the unit vectors u and v.
    void Circle(const btVector3& c, const btVector3& u, const btVector3& v, btScalar r,
                int segments, btScalar from = 0, btScalar to = SIMD_2_PI) {
        btVector3 prev = c + (u * std::cos(from) + v * std::sin(from)) * r;
        for (int i = 1; i <= segments; ++i) {
            // The angle is computed from i rather than summed, so rounding errors do not build up
            // and a full circle closes. Four segments give 90, 180, 270 and 360 degrees, which
            // draws a square.
            const btScalar a =
                from + (to - from) * static_cast<btScalar>(i) / static_cast<btScalar>(segments);
            const btVector3 p = c + (u * std::cos(a) + v * std::sin(a)) * r;
            Line(prev, p);
            prev = p;
        }
    }
};

// The order of the tests decides the colour: a trigger on a moving body shows as a trigger, and a
// kinematic body never shows as sleeping. The body test must come before the lines that read
// rec.body.
Vector4 ColorOf(const ColliderRec& rec) {
    if (rec.collider->type() == ColliderType::Controller) return PhysicsDebugLines::kController;
    if (rec.collider->isTrigger()) return PhysicsDebugLines::kTrigger;
    if (!rec.body) return PhysicsDebugLines::kStatic;
    if (rec.body->rb->isKinematic()) return PhysicsDebugLines::kKinematic;
    return rec.body->rb->IsSleeping() ? PhysicsDebugLines::kSleeping : PhysicsDebugLines::kAwake;
}

// The window is a cube, not a sphere: with radius 10, a point at (9, 9, 9) from the focus is
// inside although it is about 15.6 away. A radius of 0 or less turns the limit off.
bool InWindow(const btVector3& p, const PhysicsDebugLineOptions& o) {
    if (o.meshRadius <= 0.0f) return true;
    const Vector3 d = glm::abs(FromBt(p) - o.focus);
    return d.x <= o.meshRadius && d.y <= o.meshRadius && d.z <= o.meshRadius;
}

void EmitShape(const ColliderRec& rec, const PhysicsDebugLineOptions& o, Emitter& e) {
    const btTransform w = rec.ShapeWorld();
    // The columns serve as unit vectors for Circle, so the transform must carry no scale.
    const btMatrix3x3& basis = w.getBasis();
    // At least 4, so that the half circles of a capsule, drawn with seg / 2, keep two segments.
    const int seg = std::max(o.circleSegments, 4);
    switch (rec.kind) {
        case ShapeKind::Box: {
            const btVector3 he = ToBt(rec.halfExtents);
            btVector3 c[8];
            // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is (+x, -y, +z).
            for (int i = 0; i < 8; ++i)
                c[i] = w * btVector3((i & 1) ? he.x() : -he.x(), (i & 2) ? he.y() : -he.y(),
                                     (i & 4) ? he.z() : -he.z());
            // Joins corners that differ in one bit, starting from the one where it is clear, so
            // each of the 12 edges is drawn once. Corner 0 connects to 1, 2 and 4.
            for (int i = 0; i < 8; ++i)
                for (int bit = 1; bit < 8; bit <<= 1)
                    if (!(i & bit)) e.Line(c[i], c[i | bit]);
            break;
        }
        case ShapeKind::Sphere:
            // Three great circles, in the planes of columns 0-1, 1-2 and 2-0.
            for (int a = 0; a < 3; ++a)
                e.Circle(w.getOrigin(), basis.getColumn(a), basis.getColumn((a + 1) % 3),
                         rec.radius, seg);
            break;
        case ShapeKind::Capsule: {
            const btVector3 axis = basis.getColumn(rec.axis);
            // The remainder wraps to the other two axes: for axis 1, u is column 2 and v is column
            // 0.
            const btVector3 u = basis.getColumn((rec.axis + 1) % 3),
                            v = basis.getColumn((rec.axis + 2) % 3);
            const btVector3 top = w.getOrigin() + axis * rec.halfSegment;
            const btVector3 bottom = w.getOrigin() - axis * rec.halfSegment;
            e.Circle(top, u, v, rec.radius, seg);
            e.Circle(bottom, u, v, rec.radius, seg);
            for (const btVector3& side : {u, v, -u, -v})
                e.Line(top + side * rec.radius, bottom + side * rec.radius);
            // Sweeping 0 to pi keeps the sine positive, so each arc bulges along its third
            // argument: outward at the top, and outward at the bottom thanks to -axis.
            for (const btVector3& side : {u, v}) {
                e.Circle(top, side, axis, rec.radius, seg / 2, 0, SIMD_PI);
                e.Circle(bottom, side, -axis, rec.radius, seg / 2, 0, SIMD_PI);
            }
            break;
        }
        case ShapeKind::Hull: {
            const auto* hull = static_cast<const btConvexHullShape*>(rec.shape.get());
            const btConvexPolyhedron* poly = hull->getConvexPolyhedron();
            // Bullet has a polyhedron only if the hull's polyhedral features were initialised;
            // otherwise nothing is drawn.
            if (!poly) break;
            for (int f = 0; f < poly->m_faces.size(); ++f) {
                const auto& idx = poly->m_faces[f].m_indices;
                // The remainder joins the last corner to the first. An edge shared by two faces is
                // emitted twice.
                for (int k = 0; k < idx.size(); ++k)
                    e.Line(w * poly->m_vertices[idx[k]],
                           w * poly->m_vertices[idx[(k + 1) % idx.size()]]);
            }
            break;
        }
        case ShapeKind::Mesh: {
            if (!rec.mesh) break;
            const auto& vs = rec.mesh->vertices;
            const auto& is = rec.mesh->indices;
            const btVector3 s = ToBt(rec.builtScale);
            // The vertex array is flat, three floats each, so vertex 2 starts at element 6. Scale
            // is applied per axis before the transform.
            auto vertex = [&](int i) {
                const size_t k = static_cast<size_t>(i) * 3;
                return w * (btVector3(vs[k], vs[k + 1], vs[k + 2]) * s);
            };
            // Written as t + 2 < size because size - 2 would wrap around for an empty list.
            for (size_t t = 0; t + 2 < is.size(); t += 3) {
                const btVector3 a = vertex(is[t]), b = vertex(is[t + 1]), c = vertex(is[t + 2]);
                // A triangle is kept whole as soon as one corner lies in the window.
                if (!InWindow(a, o) && !InWindow(b, o) && !InWindow(c, o)) continue;
                e.Line(a, b);
                e.Line(b, c);
                e.Line(c, a);
            }
            break;
        }
        case ShapeKind::Terrain: {
            if (!rec.terrain) break;
            const physics_detail::TerrainData& td = *rec.terrain;
            int x0 = 0, x1 = td.resX - 1, z0 = 0, z1 = td.resZ - 1;
            if (o.meshRadius > 0.0f) {
                auto cell = [](float v, float origin, float size, int res) {
                    return std::clamp(static_cast<int>(std::floor((v - origin) / size)), 0,
                                      res - 1);
                };
                // The window becomes a range of samples, ignoring height. With origin 0, cells of
                // 2 m, focus 50 and radius 10, x0 is 20 and x1 is 30 + 1, so the cell holding the
                // far edge is complete.
                x0 = cell(o.focus.x - o.meshRadius, td.origin.x, td.cellX, td.resX);
                x1 = cell(o.focus.x + o.meshRadius, td.origin.x, td.cellX, td.resX) + 1;
                z0 = cell(o.focus.z - o.meshRadius, td.origin.z, td.cellZ, td.resZ);
                z1 = cell(o.focus.z + o.meshRadius, td.origin.z, td.cellZ, td.resZ) + 1;
                // The + 1 above can step past the last sample, so the range is cut back to the
                // grid.
                x1 = std::min(x1, td.resX - 1);
                z1 = std::min(z1, td.resZ - 1);
            }
            auto p = [&](int x, int z) {
                return btVector3(td.origin.x + td.cellX * static_cast<float>(x),
                                 td.origin.y + td.Sample(x, z) * td.scaleY,
                                 td.origin.z + td.cellZ * static_cast<float>(z));
            };
            // Both ends are included; the tests inside stop lines from leaving the range. A range
            // of 3 by 3 samples gives 6 lines along x, 6 along z and 4 diagonals.
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    if (x < x1) e.Line(p(x, z), p(x + 1, z));
                    if (z < z1) e.Line(p(x, z), p(x, z + 1));
                    // The diagonal Bullet splits each cell along.
                    if (x < x1 && z < z1) e.Line(p(x + 1, z), p(x, z + 1));
                }
            break;
        }
    }
}

}  // namespace

void PhysicsDebugLines::Build(const PhysicsWorld& world, std::vector<PhysicsDebugLine>& out,
                              const PhysicsDebugLineOptions& options) {
    out.clear();
    // The world is const to the caller, but Flush needs write access to bring shapes up to date
    // before they are read.
    auto& impl = const_cast<physics_detail::WorldImpl&>(world.impl());
    impl.Flush();
    for (const auto& rec : impl.colliders()) {
        // EmitShape reads the shape's transform and data, so a record without a shape is skipped.
        if (!rec->shape) continue;
        Emitter e{out, ColorOf(*rec)};
        EmitShape(*rec, options, e);
    }
}

void PhysicsDebugLines::Build(const PhysicsWorld& world, std::vector<PhysicsDebugLine>& out) {
    Build(world, out, PhysicsDebugLineOptions{});
}

}  // namespace engine
