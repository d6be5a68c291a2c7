// Touch: one finger on the screen as the game sees it in a frame.
#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

// A touch passes Began, then Moved or Stationary each frame, then Ended or Canceled
// for exactly one frame, after which it is gone.
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};       // pixels, origin bottom-left, y up
    Vector2 deltaPosition{0.0f};  // movement since the previous frame, same units
    float deltaTime = 0.0f;       // real seconds since the touch last changed position
    int tapCount = 1;             // quick taps at one spot count up (double tap = 2)
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
