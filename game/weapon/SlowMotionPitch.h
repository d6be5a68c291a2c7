// The pitch a sound plays at while time runs slow: lower with the time scale,
// but never below half speed, where an impact or a shot turns into a growl
// nobody recognises.
#pragma once

#include <algorithm>

#include "engine/core/Time.h"

inline float SlowMotionPitch() {
    return std::max(engine::Time::timeScale(), 0.5f);
}
