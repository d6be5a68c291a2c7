// Scenery: a place's trees, bushes, rocks, grass and reeds, merged into a few meshes
// by material and ground chunk so the land draws in a few calls; its water, and
// what the vantage point is built of.
#pragma once

namespace engine {
class Scene;
}

#include "content/level/TerrainShape.h"

namespace content {

class Scenery {
public:
    // Chunk side in metres: small enough that the view and the sun's box take only
    // the chunks they see and far chunks switch to their coarser copy early (on a
    // software rasteriser triangles cost more than draws), large enough that the
    // land stays around a hundred draws.
    static constexpr float kChunkSize = 75.0f;

    // Creates "Props" (merged meshes), "PropColliders" (trunks and stones, tag
    // "scene"), "River" or "Lake" (the water surface, drawn but never hit) and the
    // vantage point's build (VantageProps).
    static void Create(engine::Scene& scene, const TerrainShape& land);
};

}  // namespace content
