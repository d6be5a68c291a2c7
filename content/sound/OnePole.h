// OnePole: the gentlest filter, 6 dB per octave, low-pass or high-pass.
#pragma once

namespace content {

class OnePole {
public:
    enum class Mode { LowPass, HighPass };

    OnePole(Mode mode, float cutoffHz, float sampleRate);

    void SetCutoff(float hz);
    float Process(float x) {
        state_ = x + coefficient_ * (state_ - x);
        return mode_ == Mode::LowPass ? state_ : x - state_;
    }

private:
    Mode mode_;
    float sampleRate_;
    float coefficient_ = 0.0f;
    float state_ = 0.0f;
};

}  // namespace content
