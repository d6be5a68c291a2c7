// Delay: an echo line with feedback, darkened on every repeat like a far reflection.
#pragma once

#include <cstddef>
#include <vector>

namespace content {

class Delay {
public:
    // feedback in [0, 1) is the level of each repeat relative to the one before;
    // dampingHz low-passes the repeats, so later echoes come back duller.
    Delay(float seconds, float feedback, float dampingHz, float sampleRate);

    // Returns the echoes alone; the caller mixes them under the dry signal.
    float Process(float x) {
        const float out = line_[position_];
        dampState_ = out + damping_ * (dampState_ - out);
        line_[position_] = x + feedback_ * dampState_;
        if (++position_ == line_.size()) position_ = 0;
        return dampState_;
    }

private:
    std::vector<float> line_;  // sized once here: no allocation while running
    size_t position_ = 0;
    float feedback_;
    float damping_;  // one-pole coefficient
    float dampState_ = 0.0f;
};

}  // namespace content
