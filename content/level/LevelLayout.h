// LevelLayout: what every place of the hunting scene shares: the hunter's eye
// height and the line the animals are dropped on.
#pragma once

namespace content {

class LevelLayout {
public:
    static constexpr float kEyeHeight = 1.7f;

    // Animals are dropped this far above the player's height on x = z, |x| <= kSpawnReach.
    static constexpr float kSpawnAbovePlayer = 10.0f;
    static constexpr float kSpawnReach = 100.0f;
};

}  // namespace content
