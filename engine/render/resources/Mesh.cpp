/*
 * Derives a mesh's bounds and normals from its arrays and checks that the arrays agree with each
 * other. Rebuilding the normals leaves the version as it was, so MarkModified has to follow before
 * the renderer uploads them.
 */
#include "engine/render/resources/Mesh.h"

namespace engine {

void Mesh::RecalculateBounds() {
    bounds_ = Bounds::Empty();
    if (positions.empty()) return;
    Vector3 mn = positions[0], mx = positions[0];
    for (const Vector3& p : positions) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    bounds_ = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vector3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle with a stray index is skipped rather than read past the array; IsValid is
        // where such a mesh is turned down.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The unnormalised cross product weighs each face by its area.
        const Vector3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) {
        const Vector3 u = math::Normalize(n);
        // A vertex that no triangle uses, or whose faces cancel out, has no direction of its own
        // and gets up instead.
        n = math::SqrMagnitude(u) > 0.0f ? u : math::kUp;
    }
}

void Mesh::MarkModified() {
    RecalculateBounds();
    ++version_;
}

bool Mesh::IsValid() const {
    const size_t n = positions.size();
    if (!normals.empty() && normals.size() != n) return false;
    if (!colors.empty() && colors.size() != n) return false;
    if (!uvs.empty() && uvs.size() != n) return false;
    if (indices.size() % 3 != 0) return false;
    for (uint32_t i : indices)
        if (i >= n) return false;
    return true;
}

}  // namespace engine
