// Biquad: a two-pole resonant filter, low-pass, high-pass or band-pass (12 dB per octave).
#pragma once

namespace content {

class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass };

    // q of 0.707 is the flattest pass band; higher q rings at the cutoff. The
    // band-pass keeps a gain of one at its centre whatever the q.
    Biquad(Type type, float frequencyHz, float q, float sampleRate);

    // Costs a sin and a cos: sweep by calling it every few dozen samples, not every one.
    void Set(float frequencyHz, float q);

    float Process(float x) {
        // Transposed direct form II: two state values, and it takes coefficient
        // changes mid-stream without the bursts direct form I can give.
        const float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    Type type_;
    float sampleRate_;
    float b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

}  // namespace content
