/*
 * Holds a validated grid of heights for a terrain and samples it in world space. SetHeights
 * replaces the grid as a whole or not at all, and the Def constructor uses the same path, so
 * refused input there leaves the collider without a grid.
 */
#include "engine/physics/TerrainCollider.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/internal/Records.h"
#include "engine/util/Log.h"

namespace engine {

TerrainCollider::TerrainCollider() : Collider(ColliderType::Terrain) {}

TerrainCollider::TerrainCollider(Def def) : Collider(ColliderType::Terrain) {
    SetHeights(def.resolutionX, def.resolutionZ, std::move(def.heights), def.size);
}

void TerrainCollider::SetHeights(int resolutionX, int resolutionZ, std::vector<float> heights,
                                 Vector2 size) {
    // Resolutions are tested before the casts to size_t, so a negative one never becomes a huge
    // product. The negated size tests refuse NaN too.
    if (resolutionX < 2 || resolutionZ < 2 ||
        heights.size() != static_cast<size_t>(resolutionX) * static_cast<size_t>(resolutionZ) ||
        !(size.x > 0.0f) || !(size.y > 0.0f)) {
        Log::Error(
            "TerrainCollider: a grid of {} × {} samples needs {} heights and a positive size "
            "(got {} heights, size {} × {}); the terrain keeps its previous grid",
            resolutionX, resolutionZ, static_cast<long long>(resolutionX) * resolutionZ,
            heights.size(), size.x, size.y);
        return;
    }
    // NaN and infinite samples become 0, level with the object.
    for (float& h : heights)
        if (!std::isfinite(h)) h = 0.0f;
    resolutionX_ = resolutionX;
    resolutionZ_ = resolutionZ;
    heights_ = std::move(heights);
    size_ = size;
    ShapeChanged();
}

float TerrainCollider::SampleHeight(float x, float z) const {
    const Transform& t = transform();
    // The absolute scale keeps cell sizes positive under mirroring. 101 samples over 50 m at scale
    // 1 give cells of 50 / 100 = 0.5 m.
    const Vector3 s = glm::abs(t.lossyScale());
    if (resolutionX_ < 2 || resolutionZ_ < 2) return t.position().y;
    return physics_detail::TerrainHeightAt(heights_, resolutionX_, resolutionZ_, t.position(),
                                           size_.x * s.x / static_cast<float>(resolutionX_ - 1),
                                           size_.y * s.z / static_cast<float>(resolutionZ_ - 1),
                                           s.y, x, z);
}

}  // namespace engine
