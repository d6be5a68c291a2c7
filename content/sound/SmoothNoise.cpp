/*
 * Draws the random targets that the value eases between.
 */
#include "content/sound/SmoothNoise.h"

#include <algorithm>

namespace content {

SmoothNoise::SmoothNoise(float rateHz, float sampleRate, uint32_t seed)
    : noise_(seed),
      step_(std::clamp(rateHz / sampleRate, 1e-6f, 1.0f)),
      from_(noise_.White()),
      to_(noise_.White()) {}

void SmoothNoise::NextTarget() {
    // Keeps the overshoot, so 1.02 resumes at 0.02, not 0.
    position_ -= 1.0f;
    from_ = to_;
    to_ = noise_.White();
}

}  // namespace content
