// VantageProps: what a vantage point is built of beyond the ground itself: a tree
// stand's legs, platform, rails and ladder, its platform stood on.
#pragma once

#include "content/level/TerrainShape.h"

namespace engine {
class Scene;
}

namespace content {

class VantageProps {
public:
    // Creates "Vantage" (tag "scene", Terrain layer) for a tree stand; a rise, a
    // rock or a cliff edge is all ground and scattered boulders, and gets nothing.
    static void Create(engine::Scene& scene, const TerrainShape& land);
    // The stand's platform, metres a side.
    static constexpr float kPlatformSize = 2.6f;
};

}  // namespace content
