// ExpDecay: an exponential fade, the natural decay of struck and plucked things.
#pragma once

namespace content {

class ExpDecay {
public:
    // `seconds` is the time to fall by 60 dB, the usual measure of a ring-out.
    ExpDecay(float seconds, float sampleRate, float startLevel = 1.0f);

    // The current level; advances one sample.
    float Next() {
        const float v = level_;
        level_ *= factor_;
        return v;
    }

    // Starts the fade again from `level`, for repeated strikes of one body.
    void Trigger(float level = 1.0f) { level_ = level; }

private:
    float factor_;
    float level_;
};

}  // namespace content
