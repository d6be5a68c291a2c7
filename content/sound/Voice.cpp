/*
 * Renders an animal call from a definition in a single pass. Glides give the pitch, loudness and
 * mouth opening for each sample; a sawtooth and a sine an octave below form the buzz, which is
 * gated by random flutter, saturated and mixed with breath noise. That source then runs in
 * parallel through a low-pass and three formant filters, and the sum is levelled and smoothed. All
 * filter and noise state is local, so calls do not affect each other.
 */
#include "content/sound/Voice.h"

#include <algorithm>
#include <cmath>

#include "content/sound/Biquad.h"
#include "content/sound/Noise.h"
#include "content/sound/OnePole.h"
#include "content/sound/Oscillator.h"
#include "content/sound/SmoothNoise.h"

namespace content {
namespace {

// Formants move slowly next to the sample rate; retuning every 32 samples
// (1.5 ms) is smooth to the ear and keeps the sin/cos cost small.
constexpr int kRetuneInterval = 32;

}  // namespace

Signal Voice::Render(const VoiceDef& def, int rate) {
    const float fs = static_cast<float>(rate);
    Glide pitch(def.pitch, fs, Glide::Curve::Exponential);
    Glide loudness(def.loudness, fs, Glide::Curve::Linear);
    Glide mouth(def.mouth, fs, Glide::Curve::Exponential);
    // The mouth glide does not lengthen the call; only pitch and loudness set its end.
    const float duration = std::max(pitch.Duration(), loudness.Duration());
    Signal out(SamplesFor(duration, rate), 0.0f);

    // Reading the first point requires `def.pitch` not to be empty.
    Oscillator folds(Oscillator::Shape::Saw, def.pitch.front().value, fs);
    Oscillator chest(Oscillator::Shape::Sine, def.pitch.front().value * 0.5f, fs);
    // Different multipliers and offsets give each generator its own seed: a seed of 1 yields 7920,
    // 33, 134 and 581.
    Noise breath(def.seed * 7919u + 1u);
    SmoothNoise wobble(9.0f, fs, def.seed * 31u + 2u);
    SmoothNoise flutter(def.flutterHz, fs, def.seed * 131u + 3u);
    SmoothNoise flutterSlow(def.flutterHz * 0.37f, fs, def.seed * 577u + 4u);
    OnePole bodyFilter(OnePole::Mode::LowPass, 500.0f, fs);
    OnePole dcBlock(OnePole::Mode::HighPass, 30.0f, fs);
    Biquad damping(Biquad::Type::LowPass, def.brightness, 0.707f, fs);
    std::array<Biquad, 3> formants = {
        Biquad(Biquad::Type::BandPass, def.formants[0], def.formantQ, fs),
        Biquad(Biquad::Type::BandPass, def.formants[1], def.formantQ, fs),
        Biquad(Biquad::Type::BandPass, def.formants[2], def.formantQ, fs),
    };

    const float drive = std::max(def.drive, 0.1f);
    // Brings a full-scale input back to one after saturation: a drive of 1.5 clips to about 0.93,
    // so makeup is about 1.08. The floor on drive keeps this from dividing by zero.
    const float makeup = 1.0f / SoftClip(drive);
    for (size_t i = 0; i < out.size(); ++i) {
        const float level = loudness.Next();
        // Advanced on every sample, though used only at a retune, so the glide stays in time.
        const float opening = mouth.Next();
        if (i % kRetuneInterval == 0) {
            for (size_t f = 0; f < formants.size(); ++f) {
                formants[f].Set(def.formants[f] * opening, def.formantQ);
            }
        }
        const float f0 = pitch.Next() * (1.0f + def.jitter * wobble.Next());
        folds.SetFrequency(f0);
        chest.SetFrequency(0.5f * f0);

        // A growl is the folds slapping unevenly: the buzz is gated by a
        // random flutter, deep at high roughness, so it breaks into pulses.
        const float gate = 0.5f + 0.5f * (0.7f * flutter.Next() + 0.3f * flutterSlow.Next());
        // Roughness 0 gives a steady 1; at roughness 0.3 a gate from 0 to 1 swings this from 0.7
        // to 1.3.
        const float am = 1.0f - def.roughness + def.roughness * 2.0f * gate * gate;
        float source = folds.Next() + def.subharmonic * chest.Next();
        source = SoftClip(drive * source * am) * makeup;
        source += def.breath * 2.0f * breath.White() * (0.5f + 0.5f * am);

        float shaped = def.body * bodyFilter.Process(source);
        for (size_t f = 0; f < formants.size(); ++f) {
            shaped += def.formantGains[f] * formants[f].Process(source);
        }
        out[i] = damping.Process(dcBlock.Process(shaped * level));
    }
    return out;
}

}  // namespace content
