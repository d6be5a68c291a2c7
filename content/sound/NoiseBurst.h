// NoiseBurst: noise through one filter while its level dies away: a crack, a tick, a slap, a
// rattle.
#pragma once

#include "content/sound/Biquad.h"
#include "content/sound/ExpDecay.h"

namespace content {

class NoiseBurst {
public:
    // The filter's kind, centre or corner in Hz and Q; `decay` is the time to
    // fall by 60 dB, as ExpDecay takes it.
    NoiseBurst(Biquad::Type type, float hz, float q, float decay, float sampleRate)
        : filter_(type, hz, q, sampleRate), level_(decay, sampleRate) {}

    // Filters one sample of `white`; several bursts of one sound share a noise
    // source, so the caller draws it. Advances one sample.
    float Next(float white) { return filter_.Process(white) * level_.Next(); }

private:
    Biquad filter_;
    ExpDecay level_;
};

}  // namespace content
