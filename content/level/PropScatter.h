// PropScatter: where the hunting scene's trees, bushes, rocks and grass stand. The
// same seed gives the same land on every run, so screenshots and tests repeat.
#pragma once

#include <vector>

#include "content/level/LevelMood.h"
#include "content/level/PropMeshes.h"
#include "engine/base/Color.h"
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
    // Each level passes its own mix and density (LevelMood::scatter).
    static std::vector<PropPlacement> Scatter(const ScatterDef& def = {});

    // Trees keep out of these: the river, the player's rise (the view stays open)
    // and a strip along the spawn line (an animal must not land in a crown).
    static bool TreeAllowed(float x, float z);
};

}  // namespace content
