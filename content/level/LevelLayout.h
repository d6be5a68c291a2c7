// LevelLayout: where things stand in the hunting scene (the player's rise, the
// hills, the spawn line), shared by the terrain, the props and the scene builder.
#pragma once

#include <array>

#include "engine/math/Math.h"

namespace content {

struct Hill {
    float x, z;    // centre, metres
    float height;  // metres above the meadow
    float radius;  // distance at which it has fallen to about a third
};

class LevelLayout {
public:
    // The player stands on a small rise 64 m off the spawn diagonal, so animals
    // dropped on the line land in front of them instead of on top of them, and
    // look across the meadow toward the river and the far hills.
    static constexpr float kPlayerX = -45.0f;
    static constexpr float kPlayerZ = 45.0f;
    static constexpr float kRiseHeight = 6.0f;
    static constexpr float kRiseFlatRadius = 4.5f;  // flat top the player stands on
    static constexpr float kRiseRadius = 28.0f;     // where it meets the meadow
    static constexpr float kEyeHeight = 1.7f;

    // Animals are dropped this far above the player's height on x = z, |x| <= kSpawnReach.
    static constexpr float kSpawnAbovePlayer = 10.0f;
    static constexpr float kSpawnReach = 100.0f;

    // Where the player first looks: the middle of the spawn line.
    static engine::Vector3 LookTarget() { return {8.0f, 0.0f, 8.0f}; }

    // Hills of the open land. None comes near the spawn line (the terrain test
    // holds that line below the drop height) or the river.
    static constexpr std::array<Hill, 9> kHills{{
        {175.0f, -65.0f, 26.0f, 55.0f},   // beyond the river, in view
        {95.0f, -175.0f, 21.0f, 50.0f},   // beyond the river, left of the view
        {250.0f, 45.0f, 30.0f, 60.0f},    // beyond the river, right
        {-165.0f, 115.0f, 18.0f, 55.0f},  // behind the player
        {-60.0f, 205.0f, 16.0f, 45.0f},
        {-215.0f, -45.0f, 15.0f, 50.0f},
        {-205.0f, -195.0f, 24.0f, 55.0f},  // at the far ends of the diagonal
        {195.0f, 205.0f, 22.0f, 50.0f},
        {35.0f, 150.0f, 7.0f, 30.0f},  // a low knoll to the player's right
    }};
};

}  // namespace content
