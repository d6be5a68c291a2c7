/*
 * Holds a triangle mesh for collision and cleans its index list before the world sees it. Both the
 * constructor and later edits go through SetMesh.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/util/Log.h"

namespace engine {

MeshCollider::MeshCollider() : Collider(ColliderType::Mesh) {}

MeshCollider::MeshCollider(Def def) : Collider(ColliderType::Mesh), convex_(def.convex) {
    // No record exists during construction, so the ShapeChanged calls made from here have no
    // effect.
    SetIsTrigger(def.isTrigger);
    SetMesh(std::move(def.vertices), std::move(def.indices));
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    const size_t whole = indices.size() - indices.size() % 3;
    size_t out = 0, dropped = 0;
    // Compacts in place: out never passes i, so no index is overwritten before it is read. With 4
    // vertices, 0 1 2 0 2 9 0 3 keeps the first triangle, drops the second and leaves two trailing
    // indices.
    for (size_t i = 0; i < whole; i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
            indices[i + 2] >= vertices.size()) {
            ++dropped;
            continue;
        }
        indices[out++] = indices[i];
        indices[out++] = indices[i + 1];
        indices[out++] = indices[i + 2];
    }
    if (dropped > 0 || whole != indices.size())
        Log::Warn("MeshCollider: dropped {} triangles with indices outside the {} vertices and {} "
                  "trailing indices; check the mesh data",
                  dropped, vertices.size(), indices.size() - whole);
    // Must follow the warning, which needs the old size to count the trailing indices.
    indices.resize(out);
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged();
}

}  // namespace engine
