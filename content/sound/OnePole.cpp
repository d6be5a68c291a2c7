/*
 * Turns a cutoff in Hz into the per-sample feedback coefficient.
 */
#include "content/sound/OnePole.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

OnePole::OnePole(Mode mode, float cutoffHz, float sampleRate)
    : mode_(mode), sampleRate_(sampleRate) {
    SetCutoff(cutoffHz);
}

void OnePole::SetCutoff(float hz) {
    // At 0 Hz the coefficient would be 1, freezing the state.
    const float fc = std::clamp(hz, 1.0f, 0.49f * sampleRate_);
    coefficient_ = std::exp(-2.0f * std::numbers::pi_v<float> * fc / sampleRate_);
}

}  // namespace content
