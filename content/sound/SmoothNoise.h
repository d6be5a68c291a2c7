// SmoothNoise: a random value that wanders at a set rate, for jitter, flutter and gusts.
#pragma once

#include <cstdint>

#include "content/sound/Noise.h"

namespace content {

class SmoothNoise {
public:
    // A fresh random target in [-1, 1] `rateHz` times a second, eased between
    // with an S-curve so the wandering has no corners to click.
    SmoothNoise(float rateHz, float sampleRate, uint32_t seed);

    float Next() {
        // A cubic ease has a cosine's flat ends without its cost.
        const float u = position_;
        const float out = from_ + (to_ - from_) * (u * u * (3.0f - 2.0f * u));
        position_ += step_;
        if (position_ >= 1.0f) NextTarget();
        return out;
    }

private:
    void NextTarget();

    Noise noise_;
    float step_;  // fraction of the way to the next target per sample
    float position_ = 0.0f;
    float from_;
    float to_;
};

}  // namespace content
