#include "content/sound/AmbienceSounds.h"

#include <cmath>

#include "content/sound/Biquad.h"
#include "content/sound/Noise.h"
#include "content/sound/OnePole.h"
#include "content/sound/Oscillator.h"
#include "content/sound/SmoothNoise.h"

namespace content {
namespace {

constexpr float kTurn = 6.2831853f;

// Each layer renders a little past the loop, so CrossfadeLoop can fold the overrun
// into the head and the loop has no seam.
size_t Rendered() {
    return SamplesFor(kAmbienceLoopSeconds + 1.0f);
}

void Wind(Signal& out, float level, uint32_t seed) {
    Noise noise(seed);
    SmoothNoise gust(0.35f, kSampleRate, seed + 1), tone(0.2f, kSampleRate, seed + 2);
    Biquad band(Biquad::Type::BandPass, 420.0f, 0.6f, kSampleRate);
    OnePole low(OnePole::Mode::LowPass, 160.0f, kSampleRate);
    for (size_t i = 0; i < out.size(); ++i) {
        if (i % 64 == 0) band.Set(380.0f + 220.0f * tone.Next(), 0.6f);
        const float g = 0.55f + 0.45f * gust.Next();
        const float w = noise.White();
        out[i] += level * g * g * (0.8f * band.Process(w) + 1.6f * low.Process(w));
        if (i % 64 != 0) tone.Next();
    }
}

void Water(Signal& out, float level, uint32_t seed) {
    // Many small bubbles and splashes over a steady hiss: band-passed noise whose
    // loudness flickers fast.
    Noise noise(seed);
    SmoothNoise flicker(18.0f, kSampleRate, seed + 3), slow(0.5f, kSampleRate, seed + 4);
    Biquad hiss(Biquad::Type::BandPass, 1400.0f, 0.5f, kSampleRate);
    Biquad babble(Biquad::Type::BandPass, 700.0f, 2.0f, kSampleRate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float w = noise.White();
        const float f = 0.5f + 0.5f * flicker.Next();
        out[i] += level * (0.35f * hiss.Process(w) +
                           0.9f * f * f * babble.Process(w) * (0.7f + 0.3f * slow.Next()));
    }
}

// One call: a tone gliding from f0 to f1 over `length` seconds with a soft swell,
// added at `start`; `vibrato` Hz of trill.
void Call(Signal& out, size_t start, float length, float f0, float f1, float gain, float vibrato,
          float harmonic) {
    const size_t n = SamplesFor(length);
    float phase = 0.0f;
    for (size_t k = 0; k < n; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        const float env = std::sin(t * 3.14159265f);
        float f = f0 + (f1 - f0) * t;
        if (vibrato > 0.0f)
            f *= 1.0f + 0.04f * std::sin(kTurn * vibrato * static_cast<float>(k) / kSampleRate);
        phase += f / kSampleRate;
        phase -= std::floor(phase);
        const float s = std::sin(kTurn * phase) + harmonic * std::sin(2.0f * kTurn * phase);
        const size_t at = (start + k) % out.size();
        out[at] += gain * env * env * s;
    }
}

void Birds(Signal& out, float level, uint32_t seed) {
    Noise rng(seed);
    const float loop = kAmbienceLoopSeconds;
    for (float t = rng.Uniform(0.2f, 1.0f); t < loop; t += rng.Uniform(0.8f, 2.6f)) {
        // A phrase of two to six chirps from one bird, nearer or farther.
        const int notes = static_cast<int>(rng.Uniform(2.0f, 7.0f));
        const float base = rng.Uniform(2400.0f, 4200.0f);
        const float gain = level * rng.Uniform(0.08f, 0.22f);
        float at = t;
        for (int i = 0; i < notes; ++i) {
            const float len = rng.Uniform(0.05f, 0.14f);
            const float rise = rng.Uniform(-0.35f, 0.35f);
            Call(out, SamplesFor(at), len, base, base * (1.0f + rise), gain, 0.0f, 0.1f);
            at += len + rng.Uniform(0.03f, 0.1f);
        }
    }
}

void Insects(Signal& out, float level, uint32_t seed) {
    // A chorus of crickets: a high tone pulsed in short trains, several callers out
    // of step with one another, under a faint shimmer.
    Noise rng(seed);
    Noise hissSource(seed + 9);
    Biquad shimmer(Biquad::Type::BandPass, 5200.0f, 3.0f, kSampleRate);
    for (int caller = 0; caller < 4; ++caller) {
        const float pitch = rng.Uniform(4200.0f, 5200.0f);
        const float rate = rng.Uniform(2.0f, 3.4f);  // trains a second
        const float offset = rng.Uniform(0.0f, 1.0f);
        const float gain = level * rng.Uniform(0.05f, 0.1f);
        Oscillator tone(Oscillator::Shape::Sine, pitch, kSampleRate);
        for (size_t i = 0; i < out.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            const float train = std::fmod(t * rate + offset, 1.0f);
            // Three pulses at the start of each train.
            const float pulse =
                train < 0.3f ? std::max(0.0f, std::sin(train / 0.1f * 3.14159f)) : 0.0f;
            out[i] += gain * pulse * tone.Next();
        }
    }
    for (size_t i = 0; i < out.size(); ++i)
        out[i] += level * 0.05f * shimmer.Process(hissSource.White());
}

void Frogs(Signal& out, float level, uint32_t seed) {
    Noise rng(seed);
    for (float t = rng.Uniform(0.1f, 0.8f); t < kAmbienceLoopSeconds;
         t += rng.Uniform(0.4f, 1.6f)) {
        const float f = rng.Uniform(180.0f, 320.0f);
        const int croaks = static_cast<int>(rng.Uniform(1.0f, 4.0f));
        for (int i = 0; i < croaks; ++i)
            Call(out, SamplesFor(t + 0.22f * static_cast<float>(i)), 0.16f, f, f * 0.9f,
                 level * 0.25f, 38.0f, 0.8f);
    }
}

void Doves(Signal& out, float level, uint32_t seed) {
    Noise rng(seed);
    for (float t = rng.Uniform(0.5f, 2.0f); t < kAmbienceLoopSeconds;
         t += rng.Uniform(3.0f, 5.5f)) {
        const float f = rng.Uniform(420.0f, 520.0f);
        // "Coo, coo-oo": a short note, then a longer falling one.
        Call(out, SamplesFor(t), 0.28f, f, f * 1.05f, level * 0.2f, 0.0f, 0.25f);
        Call(out, SamplesFor(t + 0.45f), 0.55f, f * 1.1f, f * 0.85f, level * 0.22f, 0.0f, 0.25f);
    }
}

}  // namespace

size_t AmbienceSamples() {
    return SamplesFor(kAmbienceLoopSeconds);
}

Signal MakeAmbience(const AmbienceDef& def) {
    Signal out(Rendered(), 0.0f);
    if (def.wind > 0.0f) Wind(out, def.wind, def.seed * 7 + 1);
    if (def.water > 0.0f) Water(out, def.water, def.seed * 7 + 2);
    // Calls are placed straight into the loop (they wrap at its end) and so only fill
    // its own length; the overrun past it keeps the steady layers alone.
    Signal calls(AmbienceSamples(), 0.0f);
    if (def.birds > 0.0f) Birds(calls, def.birds, def.seed * 7 + 3);
    if (def.frogs > 0.0f) Frogs(calls, def.frogs, def.seed * 7 + 5);
    if (def.doves > 0.0f) Doves(calls, def.doves, def.seed * 7 + 6);
    if (def.insects > 0.0f) Insects(out, def.insects, def.seed * 7 + 4);
    Signal bed = CrossfadeLoop(out, calls.size());
    for (size_t i = 0; i < bed.size(); ++i) bed[i] += calls[i];
    return bed;
}

}  // namespace content
