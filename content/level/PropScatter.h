// PropScatter: where a place's trees, bushes, rocks, reeds and grass stand. The
// same seed gives the same land on every run, so screenshots and tests repeat.
#pragma once

#include <vector>

#include "content/level/PropMeshes.h"
#include "content/level/TerrainShape.h"
#include "engine/math/Math.h"

namespace content {

struct PropPlacement {
    PropKind kind;
    engine::Vector3 position;  // base of the prop, on the ground
    float yaw;                 // degrees about y
    float scale;
    engine::Color tint;
};

class PropScatter {
public:
    // The props of `land`'s place, from its scatter (Place::scatter).
    static std::vector<PropPlacement> Scatter(const TerrainShape& land);

    // Trees keep out of these: the water, the vantage point, the ground between it
    // and the spawn line (the view stays open) and a strip along the spawn line
    // (an animal must not land in a crown).
    static bool TreeAllowed(const TerrainShape& land, float x, float z);
    // The open ground in front of the hunter: the triangle between the vantage
    // point and the ends of the spawn line, widened by `margin` metres.
    static bool InView(const TerrainShape& land, float x, float z, float margin);
};

}  // namespace content
