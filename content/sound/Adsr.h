// Adsr: attack, decay, sustain and release, as a level at a time into a note.
#pragma once

namespace content {

class Adsr {
public:
    // Times in seconds, sustain as a level in [0, 1].
    Adsr(float attack, float decay, float sustain, float release);

    // Level at `t` seconds into a note whose key is held for `gate` seconds; the
    // release starts from wherever the level was at the gate, so a note cut short
    // mid-attack fades from there instead of jumping.
    float At(float t, float gate) const {
        if (t < 0.0f) return 0.0f;
        if (t < gate) return Held(t);
        const float since = t - gate;
        if (since >= release_) return 0.0f;
        return Held(gate) * (1.0f - since / release_);
    }

    // Seconds until a note held for `gate` has fully faded.
    float Length(float gate) const { return gate + release_; }

private:
    float Held(float t) const {
        if (t < attack_) return t / attack_;
        t -= attack_;
        if (t < decay_) return 1.0f + (sustain_ - 1.0f) * (t / decay_);
        return sustain_;
    }

    float attack_;
    float decay_;
    float sustain_;
    float release_;
};

}  // namespace content
