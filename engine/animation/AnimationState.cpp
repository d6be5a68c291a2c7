/*
 * Maps a state's unwrapped time into its clip by wrap mode: at 2.5 s, a looping 1 s clip is
 * sampled at 0.5 s.
 */
#include "engine/animation/AnimationState.h"

namespace engine {

float AnimationState::WrappedTime() const {
    const float len = length();
    if (len <= 0.0f) return 0.0f;
    switch (wrapMode) {
        case WrapMode::Loop:
            return math::Repeat(time, len);
        case WrapMode::PingPong:
            return math::PingPong(time, len);
        case WrapMode::Once:
        case WrapMode::ClampForever:
            return math::Clamp(time, 0.0f, len);
    }
    return time;
}

}  // namespace engine
