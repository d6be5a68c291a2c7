// Oscillator: a phase-accumulating tone generator (sine, saw, square, triangle).
#pragma once

#include <cmath>
#include <span>

namespace content {

class Oscillator {
public:
    enum class Shape { Sine, Saw, Square, Triangle };

    // startPhase is in cycles, [0, 1).
    Oscillator(Shape shape, float frequencyHz, float sampleRate, float startPhase = 0.0f);

    // Takes effect from the next sample, so glides and vibrato stay phase-continuous.
    void SetFrequency(float hz) {
        // Above Nyquist the tone would alias into a different, wrong pitch.
        const float top = 0.49f * sampleRate_;
        increment_ = (hz < 0.0f ? 0.0f : hz > top ? top : hz) / sampleRate_;
    }

    // One sample in [-1, 1]; advances the phase. Inline: it runs per sample.
    float Next() {
        const float p = phase_;
        float out = 0.0f;
        switch (shape_) {
            case Shape::Sine:
                out = TableSine(p);
                break;
            case Shape::Saw:
                out = 2.0f * p - 1.0f - PolyBlep(p, increment_);
                break;
            case Shape::Square: {
                float half = p + 0.5f;
                if (half >= 1.0f) half -= 1.0f;
                out = (p < 0.5f ? 1.0f : -1.0f) + PolyBlep(p, increment_) -
                      PolyBlep(half, increment_);
                break;
            }
            case Shape::Triangle:
                // Harmonics fall at 1/n^2, so the naive shape aliases too little to hear.
                out = 1.0f - 4.0f * std::fabs(p - 0.5f);
                break;
        }
        phase_ += increment_;
        if (phase_ >= 1.0f) phase_ -= 1.0f;
        return out;
    }

    // Adds `gain` times the next out.size() samples into `out`, at a fixed
    // frequency: the bulk path for held notes, with the shape chosen once.
    void AddTo(std::span<float> out, float gain);

    float Phase() const { return phase_; }

private:
    static constexpr int kTableSize = 1024;

    void AddSaw(std::span<float> out, float gain);

    // A table read is several times cheaper than std::sin, and with linear
    // interpolation at this size the error stays near -120 dB: inaudible.
    float TableSine(float phase) const {
        const float pos = phase * kTableSize;
        int index = static_cast<int>(pos);
        if (index >= kTableSize) index = kTableSize - 1;
        const float frac = pos - static_cast<float>(index);
        return table_[index] + (table_[index + 1] - table_[index]) * frac;
    }

    // Band-limited step correction: rounds off the jump of a saw or square over
    // one sample each side, which removes most of the aliasing a naive edge
    // folds back.
    static float PolyBlep(float t, float dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0f;
        }
        if (t > 1.0f - dt) {
            t = (t - 1.0f) / dt;
            return t * t + t + t + 1.0f;
        }
        return 0.0f;
    }

    const float* table_;  // one shared sine cycle, kTableSize + 1 entries
    Shape shape_;
    float sampleRate_;
    float phase_;
    float increment_ = 0.0f;  // cycles per sample
};

}  // namespace content
