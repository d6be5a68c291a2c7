#include "content/sound/Delay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

Delay::Delay(float seconds, float feedback, float dampingHz, float sampleRate)
    : line_(std::max<size_t>(1, static_cast<size_t>(std::lround(seconds * sampleRate))), 0.0f),
      // At one or above, each repeat would be as loud as the last and never die.
      feedback_(std::clamp(feedback, 0.0f, 0.95f)),
      damping_(std::exp(-2.0f * std::numbers::pi_v<float> *
                        std::clamp(dampingHz, 10.0f, 0.49f * sampleRate) / sampleRate)) {}

}  // namespace content
