// TerrainCollider: a heightfield. Samples lie on a regular grid from the object's
// position (the corner at the smallest x and z) to position + (size.x, 0, size.y);
// heights are metres above the object's position. The grid is axis-aligned: the
// object's rotation is ignored, its scale stretches the grid and the heights.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class TerrainCollider final : public Collider {
public:
    struct Def {
        int resolutionX = 0;  // samples along x (at least 2)
        int resolutionZ = 0;  // samples along z (at least 2)
        std::vector<float>
            heights;         // resolutionX × resolutionZ, row by row: index = z × resolutionX + x
        Vector2 size{0.0f};  // metres along x and z
    };
    TerrainCollider();
    explicit TerrainCollider(Def def);

    // A grid that does not match its resolution is refused with a log line.
    void SetHeights(int resolutionX, int resolutionZ, std::vector<float> heights, Vector2 size);
    int resolutionX() const { return resolutionX_; }
    int resolutionZ() const { return resolutionZ_; }
    const std::vector<float>& heights() const { return heights_; }
    Vector2 size() const { return size_; }

    // World-space y of the surface above or below the world point (x, z), on the same
    // triangles the collision uses; points outside the grid take the nearest edge.
    // Without a grid it is the object's own height.
    float SampleHeight(float x, float z) const;

private:
    int resolutionX_ = 0;
    int resolutionZ_ = 0;
    std::vector<float> heights_;
    Vector2 size_{0.0f};
};

}  // namespace engine
