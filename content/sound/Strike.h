// Strike: a struck tone, an oscillator whose pitch glides while its level dies away: the body of a
// thud, a tap or a drum.
#pragma once

#include <vector>

#include "content/sound/ExpDecay.h"
#include "content/sound/Glide.h"
#include "content/sound/Oscillator.h"

namespace content {

class Strike {
public:
    // `pitch` in Hz over time (a single point holds one pitch); `decay` is the
    // time to fall by 60 dB, as ExpDecay takes it.
    Strike(Oscillator::Shape shape, std::vector<Glide::Point> pitch, float decay, float sampleRate,
           float startPhase = 0.0f);

    // The current sample; advances one sample.
    float Next() {
        tone_.SetFrequency(pitch_.Next());
        return tone_.Next() * level_.Next();
    }

private:
    Glide pitch_;
    Oscillator tone_;
    ExpDecay level_;
};

}  // namespace content
