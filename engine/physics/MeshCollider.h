// MeshCollider: a triangle mesh in the object's local space. Front faces wind so
// that cross(b - a, c - a) points out of the surface (the engine's convention, the
// same as Mesh); rays hit front faces only unless Physics::queriesHitBackfaces().
// A convex mesh collider uses the hull of the vertices; a body can only carry convex
// ones (a concave mesh on a body is turned into its hull, with a warning).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
public:
    struct Def {
        std::vector<Vector3> vertices;
        std::vector<uint32_t> indices;  // three per triangle
        bool convex = false;
        bool isTrigger = false;
    };
    MeshCollider();
    explicit MeshCollider(Def def);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    // Indices out of range and a trailing partial triangle are dropped with a log line.
    void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

private:
    std::vector<Vector3> vertices_;
    std::vector<uint32_t> indices_;
    bool convex_ = false;
};

}  // namespace engine
