#include "content/sound/AnimalSounds.h"

#include <algorithm>
#include <cmath>

#include "content/sound/Biquad.h"
#include "content/sound/ExpDecay.h"
#include "content/sound/Glide.h"
#include "content/sound/Noise.h"
#include "content/sound/NoiseBurst.h"
#include "content/sound/OnePole.h"
#include "content/sound/Oscillator.h"
#include "content/sound/SmoothNoise.h"
#include "content/sound/Voice.h"

namespace content {
namespace {

// Big cats roar through a long open throat: low formants, a heavy chest tone
// an octave down and a rough, pulsing buzz.
VoiceDef BigCatRoar() {
    VoiceDef v;
    v.formants = {320.0f, 680.0f, 1150.0f};
    v.formantGains = {1.0f, 0.7f, 0.3f};
    v.formantQ = 3.0f;
    v.roughness = 0.55f;
    v.flutterHz = 75.0f;
    v.jitter = 0.03f;
    v.subharmonic = 0.45f;
    v.breath = 0.25f;
    v.drive = 2.5f;
    v.body = 0.4f;
    v.brightness = 3500.0f;
    return v;
}

VoiceDef LionGrunt(uint32_t seed) {
    VoiceDef v = BigCatRoar();
    v.pitch = {{0.0f, 95.0f}, {0.12f, 100.0f}, {0.45f, 68.0f}};
    v.loudness = {{0.0f, 0.0f}, {0.07f, 1.0f}, {0.2f, 0.7f}, {0.45f, 0.0f}};
    v.mouth = {{0.0f, 0.9f}, {0.45f, 0.75f}};
    v.roughness = 0.75f;
    v.seed = seed;
    return v;
}

Signal Finish(Signal out) {
    FadeOut(out, SamplesFor(0.05f));
    return out;
}

}  // namespace

Signal MakeLion() {
    VoiceDef roar = BigCatRoar();
    // "Ooh-AAAH-ooh": the pitch climbs as the mouth opens and the call swells,
    // then both sink together as the breath runs out.
    roar.pitch = {{0.0f, 75.0f},  {0.5f, 120.0f}, {1.0f, 165.0f},
                  {1.6f, 150.0f}, {2.2f, 105.0f}, {2.7f, 70.0f}};
    roar.loudness = {{0.0f, 0.0f}, {0.15f, 0.45f}, {0.9f, 1.0f},
                     {1.6f, 0.9f}, {2.3f, 0.45f},  {2.7f, 0.0f}};
    roar.mouth = {{0.0f, 0.7f}, {1.0f, 1.1f}, {1.7f, 1.05f}, {2.7f, 0.75f}};
    roar.seed = 101;
    Signal out = Voice::Render(roar);
    MixInto(out, Voice::Render(LionGrunt(102)), SamplesFor(2.9f), 0.6f);
    MixInto(out, Voice::Render(LionGrunt(103)), SamplesFor(3.45f), 0.45f);
    return Finish(std::move(out));
}

Signal MakeLioness() {
    VoiceDef roar = BigCatRoar();
    roar.pitch = {{0.0f, 110.0f}, {0.6f, 230.0f}, {1.0f, 185.0f}, {1.6f, 105.0f}};
    roar.loudness = {{0.0f, 0.0f}, {0.12f, 0.5f}, {0.6f, 1.0f}, {1.1f, 0.6f}, {1.6f, 0.0f}};
    roar.mouth = {{0.0f, 0.85f}, {0.6f, 1.3f}, {1.6f, 0.9f}};
    roar.roughness = 0.45f;
    roar.subharmonic = 0.3f;
    roar.seed = 111;
    return Finish(Voice::Render(roar));
}

Signal MakeTiger() {
    VoiceDef growl = BigCatRoar();
    // A closed-mouth rumble near the bottom of the voice, deeply gated; at the
    // peak the lips draw back and the formants jump up into a snarl.
    growl.pitch = {{0.0f, 58.0f}, {0.8f, 66.0f}, {1.35f, 95.0f}, {1.8f, 72.0f}, {2.4f, 55.0f}};
    growl.loudness = {{0.0f, 0.0f},  {0.3f, 0.6f},  {0.8f, 0.5f},
                      {1.35f, 1.0f}, {2.0f, 0.35f}, {2.4f, 0.0f}};
    growl.formants = {260.0f, 560.0f, 1450.0f};
    growl.mouth = {{0.0f, 0.8f}, {1.0f, 0.85f}, {1.35f, 1.25f}, {2.4f, 0.8f}};
    growl.roughness = 0.9f;
    growl.flutterHz = 55.0f;
    growl.subharmonic = 0.55f;
    growl.breath = 0.35f;
    growl.drive = 3.0f;
    growl.seed = 121;
    return Finish(Voice::Render(growl));
}

Signal MakeGorilla() {
    Signal out;
    // Hoots: a round "hoo" each, shorter and higher as the excitement builds.
    VoiceDef hoot;
    hoot.formants = {320.0f, 750.0f, 2400.0f};
    hoot.formantGains = {1.0f, 0.3f, 0.05f};
    hoot.formantQ = 5.0f;
    hoot.roughness = 0.1f;
    hoot.jitter = 0.01f;
    hoot.breath = 0.18f;
    hoot.drive = 1.2f;
    hoot.body = 0.5f;
    float at = 0.0f;
    for (int i = 0; i < 7; ++i) {
        const float u = static_cast<float>(i) / 6.0f;
        const float f0 = 170.0f * std::pow(2.4f, u);
        const float length = 0.24f - 0.08f * u;
        hoot.pitch = {{0.0f, f0 * 0.92f}, {length * 0.5f, f0 * 1.04f}, {length, f0}};
        hoot.loudness = {{0.0f, 0.0f}, {0.03f, 1.0f}, {length * 0.6f, 0.8f}, {length, 0.0f}};
        hoot.mouth = {{0.0f, 0.9f + 0.3f * u}};
        hoot.seed = 131 + static_cast<uint32_t>(i);
        MixInto(out, Voice::Render(hoot), SamplesFor(at), 0.6f + 0.4f * u);
        at += length + 0.08f - 0.04f * u;
    }

    // Chest beats: cupped hands on a barrel chest, a hollow drum that rings
    // at a low body mode. The hands alternate, the second a little higher.
    Noise noise(140);
    at += 0.25f;
    const int beats = 10;
    for (int b = 0; b < beats; ++b) {
        const bool right = b % 2 == 1;
        const float u = static_cast<float>(b) / (beats - 1);
        const float level = (0.7f + 0.3f * std::sin(3.14159f * u)) * (right ? 0.85f : 1.0f);
        const float pitch = (right ? 118.0f : 108.0f) * noise.Uniform(0.97f, 1.03f);
        Signal beat(SamplesFor(0.3f), 0.0f);
        Oscillator drum(Oscillator::Shape::Sine, pitch, kSampleRate);
        Glide drumPitch({{0.0f, pitch * 1.3f}, {0.04f, pitch}}, kSampleRate);
        Oscillator overtone(Oscillator::Shape::Sine, pitch * 2.3f, kSampleRate);
        ExpDecay drumEnv(0.22f, kSampleRate);
        ExpDecay overtoneEnv(0.08f, kSampleRate);
        NoiseBurst cavity(Biquad::Type::BandPass, 260.0f * noise.Uniform(0.95f, 1.05f), 4.0f, 0.12f,
                          kSampleRate);
        NoiseBurst slap(Biquad::Type::LowPass, 1600.0f, 0.7f, 0.02f, kSampleRate);
        for (float& s : beat) {
            const float white = noise.White();
            const float f = drumPitch.Next();
            drum.SetFrequency(f);
            overtone.SetFrequency(f * 2.3f);
            s = SoftClip(1.5f * (drum.Next() * drumEnv.Next() +
                                 0.3f * overtone.Next() * overtoneEnv.Next() +
                                 2.5f * cavity.Next(white) + 0.5f * slap.Next(white)));
        }
        FadeIn(beat, 12);
        MixInto(out, beat, SamplesFor(at), level);
        at += 0.105f + noise.Uniform(-0.01f, 0.01f);
    }
    out.resize(out.size() + SamplesFor(0.1f), 0.0f);
    return Finish(std::move(out));
}

Signal MakeHyena() {
    Signal out;
    // Whoops: a smooth "whoo-oop" sliding up well over an octave and cut off
    // near the top.
    VoiceDef whoop;
    whoop.formants = {380.0f, 950.0f, 2600.0f};
    whoop.formantGains = {1.0f, 0.45f, 0.1f};
    whoop.formantQ = 4.0f;
    whoop.roughness = 0.1f;
    whoop.jitter = 0.012f;
    whoop.breath = 0.12f;
    whoop.drive = 1.3f;
    whoop.body = 0.15f;
    whoop.brightness = 6000.0f;
    const float whoops[][3] = {{0.0f, 280.0f, 920.0f}, {1.05f, 320.0f, 1040.0f}};
    uint32_t seed = 151;
    for (const auto& [at, from, to] : whoops) {
        whoop.pitch = {{0.0f, from}, {0.25f, from * 1.25f}, {0.72f, to}};
        whoop.loudness = {{0.0f, 0.0f}, {0.08f, 0.7f}, {0.5f, 1.0f}, {0.66f, 0.8f}, {0.72f, 0.0f}};
        whoop.mouth = {{0.0f, 0.8f}, {0.72f, 1.35f}};
        whoop.seed = seed++;
        MixInto(out, Voice::Render(whoop), SamplesFor(at), 0.8f);
    }

    // Cackles: fast "hee-hee-hee" pulses, each dropping in pitch, nasal and
    // breathy, chattering at about ten a second.
    VoiceDef giggle;
    giggle.formants = {850.0f, 1500.0f, 2900.0f};
    giggle.formantGains = {1.0f, 0.75f, 0.3f};
    giggle.formantQ = 5.0f;
    giggle.roughness = 0.35f;
    giggle.flutterHz = 90.0f;
    giggle.breath = 0.3f;
    giggle.drive = 1.8f;
    giggle.body = 0.1f;
    giggle.brightness = 6000.0f;
    Noise chatter(160);
    float at = 2.05f;
    const int pulses = 18;
    for (int p = 0; p < pulses; ++p) {
        const float u = static_cast<float>(p) / (pulses - 1);
        const float base =
            (620.0f + 160.0f * std::sin(3.14159f * u)) * chatter.Uniform(0.92f, 1.08f);
        const float length = chatter.Uniform(0.06f, 0.08f);
        giggle.pitch = {{0.0f, base * 1.12f}, {length, base * 0.85f}};
        giggle.loudness = {{0.0f, 0.0f}, {0.008f, 1.0f}, {length * 0.5f, 0.7f}, {length, 0.0f}};
        giggle.seed = 161 + static_cast<uint32_t>(p);
        const float level = (0.55f + 0.45f * std::sin(3.14159f * std::min(1.0f, u * 1.4f))) *
                            chatter.Uniform(0.75f, 1.0f);
        MixInto(out, Voice::Render(giggle), SamplesFor(at), level);
        at += length + chatter.Uniform(0.015f, 0.035f);
    }
    out.resize(out.size() + SamplesFor(0.1f), 0.0f);
    return Finish(std::move(out));
}

Signal MakeRhino() {
    Signal out;
    // Snorts: air forced through the nostrils, band-passed noise with the
    // flap of loose skin fluttering it, sweeping down as the pressure drops.
    Noise noise(170);
    const float snorts[][2] = {{0.0f, 0.2f}, {0.3f, 0.42f}};
    uint32_t seed = 171;
    for (const auto& [at, length] : snorts) {
        Signal snort(SamplesFor(length), 0.0f);
        Biquad nose(Biquad::Type::BandPass, 1100.0f, 1.4f, kSampleRate);
        Glide centre({{0.0f, 1100.0f}, {length, 500.0f}}, kSampleRate);
        Biquad soften(Biquad::Type::LowPass, 2200.0f, 0.7f, kSampleRate);
        SmoothNoise flap(75.0f, kSampleRate, seed++);
        for (size_t i = 0; i < snort.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            if (i % 32 == 0) nose.Set(centre.At(t), 1.4f);
            const float env = std::min(1.0f, t / 0.015f) * std::pow(1.0f - t / length, 1.5f);
            const float flutter = 0.55f + 0.45f * flap.Next();
            snort[i] = 3.0f * soften.Process(nose.Process(noise.White())) * env * flutter;
        }
        MixInto(out, snort, SamplesFor(at), length > 0.3f ? 1.0f : 0.75f);
    }

    // The bellow: a low moaning call, less rough than a big cat and with a
    // more nasal, closed mouth.
    VoiceDef bellow;
    bellow.pitch = {{0.0f, 85.0f}, {0.45f, 112.0f}, {1.0f, 98.0f}, {1.5f, 70.0f}};
    bellow.loudness = {{0.0f, 0.0f}, {0.15f, 0.8f}, {0.5f, 1.0f}, {1.1f, 0.7f}, {1.5f, 0.0f}};
    bellow.formants = {380.0f, 820.0f, 1800.0f};
    bellow.formantGains = {1.0f, 0.55f, 0.15f};
    bellow.mouth = {{0.0f, 0.85f}, {0.5f, 1.05f}, {1.5f, 0.85f}};
    bellow.roughness = 0.4f;
    bellow.flutterHz = 60.0f;
    bellow.subharmonic = 0.25f;
    bellow.breath = 0.3f;
    bellow.drive = 2.0f;
    bellow.body = 0.35f;
    bellow.brightness = 2500.0f;
    bellow.seed = 180;
    MixInto(out, Voice::Render(bellow), SamplesFor(1.0f), 0.9f);
    out.resize(out.size() + SamplesFor(0.1f), 0.0f);
    return Finish(std::move(out));
}

}  // namespace content
