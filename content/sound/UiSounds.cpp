/*
 * Renders three one-shot interface sounds sample by sample from short-lived generators. Each
 * recipe sizes a silent buffer, sums struck tones and filtered noise into it, then ramps both
 * ends. The generators advance one sample per call, so each is called once per pass of a loop to
 * stay in time. Fixed noise seeds keep a sound the same from one render to the next.
 */
#include "content/sound/UiSounds.h"

#include <algorithm>

#include "content/sound/Biquad.h"
#include "content/sound/Delay.h"
#include "content/sound/ExpDecay.h"
#include "content/sound/Glide.h"
#include "content/sound/Noise.h"
#include "content/sound/NoiseBurst.h"
#include "content/sound/OnePole.h"
#include "content/sound/Oscillator.h"
#include "content/sound/Strike.h"

namespace content {
namespace {

constexpr float kRate = static_cast<float>(kSoundRate);

}  // namespace

Signal MakeClick() {
    Signal out(SamplesFor(0.05f), 0.0f);
    Noise noise(81);
    NoiseBurst tick(Biquad::Type::HighPass, 2500.0f, 0.7f, 0.01f, kRate);
    Strike body(Oscillator::Shape::Sine, {{0.0f, 2200.0f}}, 0.03f, kRate);
    Strike edge(Oscillator::Shape::Sine, {{0.0f, 3350.0f}}, 0.018f, kRate);
    for (float& s : out)
        s = 0.8f * tick.Next(noise.White()) + 0.5f * body.Next() + 0.3f * edge.Next();
    // Four samples are under 0.2 ms, enough to start from zero without dulling the tick.
    FadeIn(out, 4);
    FadeOut(out, SamplesFor(0.01f));
    return out;
}

Signal MakeTap() {
    Signal out(SamplesFor(0.12f), 0.0f);
    Noise noise(82);
    Strike tone(Oscillator::Shape::Sine, {{0.0f, 520.0f}, {0.03f, 380.0f}}, 0.07f, kRate);
    NoiseBurst pad(Biquad::Type::LowPass, 1200.0f, 0.7f, 0.015f, kRate);
    for (float& s : out) s = tone.Next() + 0.6f * pad.Next(noise.White());
    FadeIn(out, 24);  // a soft finger: no hard edge at the start
    FadeOut(out, SamplesFor(0.015f));
    return out;
}

Signal MakeDead() {
    const float length = 3.6f;
    Signal out(SamplesFor(length), 0.0f);
    Noise noise(83);

    // The blow: a deep falling thump with a dark burst of noise.
    Strike thump(Oscillator::Shape::Sine, {{0.0f, 90.0f}, {0.3f, 38.0f}}, 0.6f, kRate);
    NoiseBurst burst(Biquad::Type::LowPass, 500.0f, 0.8f, 0.18f, kRate);

    // The fading tone: a minor third sinking a fifth, wavering like failing sight.
    const float start = 0.15f;
    // These are factors on pitch, not Hz: 220 Hz ends near 147 Hz at 2.75 s.
    Glide sink({{start, 1.0f}, {start + 2.6f, 0.667f}}, kRate);
    Oscillator low(Oscillator::Shape::Triangle, 220.0f, kRate);
    Oscillator lowSine(Oscillator::Shape::Sine, 220.0f, kRate);
    Oscillator third(Oscillator::Shape::Triangle, 261.6f, kRate, 0.3f);
    Oscillator vibrato(Oscillator::Shape::Sine, 5.0f, kRate);
    OnePole toneFilter(OnePole::Mode::LowPass, 1400.0f, kRate);
    ExpDecay toneEnv(3.2f, kRate);
    Delay echo(0.3f, 0.45f, 1500.0f, kRate);

    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hit = SoftClip(2.0f * (thump.Next() + 1.2f * burst.Next(noise.White())));

        // One ratio drives all three oscillators, so the interval between them holds while they
        // sink and waver. The glide advances from the first sample, before the tone is heard,
        // because its points are counted from the start of the sound.
        const float ratio = sink.Next() * (1.0f + 0.006f * vibrato.Next());
        low.SetFrequency(220.0f * ratio);
        lowSine.SetFrequency(220.0f * ratio);
        third.SetFrequency(261.6f * ratio);
        float tone = 0.0f;
        // The filter and envelope first advance here, so the decay is counted from 0.15 s rather
        // than from the blow.
        if (t >= start) {
            const float attack = std::min(1.0f, (t - start) / 0.25f);
            tone = toneFilter.Process(0.5f * low.Next() + 0.4f * lowSine.Next() +
                                      0.35f * third.Next()) *
                   attack * toneEnv.Next();
        }
        // The echo is fed on every pass, silence included, so its delay line keeps time.
        out[i] = hit + 0.5f * tone + 0.35f * echo.Process(tone);
    }
    FadeIn(out, 16);
    // The tone reaches -60 dB at about 3.35 s, just inside this fade, which begins at 3.3 s.
    FadeOut(out, SamplesFor(0.3f));
    return out;
}

}  // namespace content
