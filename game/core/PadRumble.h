// PadRumble: the controller's shake when the rifle fires and when a bullet strikes an
// animal, for a player who plays with a controller and has not switched it off
// ("controller.rumble").
#pragma once

class PadRumble {
public:
    static constexpr float kShotStrength = 0.6f, kShotSeconds = 0.15f;
    static constexpr float kHitStrength = 1.0f, kHitSeconds = 0.25f;

    static void Shot();
    static void Hit();
};
