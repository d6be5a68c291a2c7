// Noise: a seeded xorshift random source, the same sequence for a seed on every run.
#pragma once

#include <cstdint>

namespace content {

class Noise {
public:
    // Any seed works, 0 included; nearby seeds give unrelated sequences.
    explicit Noise(uint32_t seed);

    uint32_t NextBits() {
        uint32_t x = state_;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        state_ = x;
        return x;
    }

    // White noise, uniform in [-1, 1). The top 24 bits fill a float mantissa exactly.
    float White() { return static_cast<float>(NextBits() >> 8) * (2.0f / 16777216.0f) - 1.0f; }

    // Uniform in [lo, hi); for jittering times, levels and pitches.
    float Uniform(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(NextBits() >> 8) * (1.0f / 16777216.0f);
    }

private:
    uint32_t state_;
};

}  // namespace content
