#include "content/sound/WeaponSounds.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "content/sound/Biquad.h"
#include "content/sound/Delay.h"
#include "content/sound/ExpDecay.h"
#include "content/sound/Glide.h"
#include "content/sound/Noise.h"
#include "content/sound/NoiseBurst.h"
#include "content/sound/OnePole.h"
#include "content/sound/Oscillator.h"
#include "content/sound/SmoothNoise.h"
#include "content/sound/Strike.h"

namespace content {
namespace {

struct ShotDef {
    float length = 2.2f;
    float crackHighPass = 1800.0f;  // Hz; the supersonic snap is all top end
    float crackDecay = 0.012f;      // seconds to -60 dB
    float blastFrom = 3000.0f;      // the muzzle blast's low-pass closes from here...
    float blastTo = 250.0f;         // ...to here as the gas cloud spreads
    float blastDecay = 0.35f;
    float thumpFrom = 140.0f;  // Hz, the chest-felt low punch
    float thumpTo = 45.0f;
    float thumpDecay = 0.25f;
    float drive = 1.8f;
    float echoFirst = 0.32f;  // seconds to the nearest hillside
    float echoSecond = 0.55f;
    float echoLevel = 0.35f;
    float rumbleDecay = 1.5f;  // the long roll of the report across the valley
    float rumbleLevel = 0.25f;
    uint32_t seed = 1;
};

Signal RenderShot(const ShotDef& d) {
    Signal out(SamplesFor(d.length), 0.0f);
    Noise noise(d.seed);
    NoiseBurst crackBurst(Biquad::Type::HighPass, d.crackHighPass, 0.8f, d.crackDecay, kSampleRate);
    Biquad blastFilter(Biquad::Type::LowPass, d.blastFrom, 0.9f, kSampleRate);
    Glide blastCutoff({{0.0f, d.blastFrom}, {0.15f, d.blastTo}}, kSampleRate);
    ExpDecay blastEnv(d.blastDecay, kSampleRate);
    Strike thump(Oscillator::Shape::Sine, {{0.0f, d.thumpFrom}, {0.12f, d.thumpTo}}, d.thumpDecay,
                 kSampleRate);
    OnePole rumbleFilter(OnePole::Mode::LowPass, 280.0f, kSampleRate);
    OnePole rumbleFilter2(OnePole::Mode::LowPass, 280.0f, kSampleRate);
    ExpDecay rumbleEnv(d.rumbleDecay, kSampleRate);
    Delay near(d.echoFirst, 0.35f, 1400.0f, kSampleRate);
    Delay far(d.echoSecond, 0.3f, 900.0f, kSampleRate);
    OnePole echoDarken(OnePole::Mode::LowPass, 1800.0f, kSampleRate);
    OnePole dcBlock(OnePole::Mode::HighPass, 25.0f, kSampleRate);

    for (size_t i = 0; i < out.size(); ++i) {
        const float white = noise.White();
        if (i % 16 == 0) blastFilter.Set(blastCutoff.At(static_cast<float>(i) / kSampleRate), 0.9f);
        const float crack = crackBurst.Next(white);
        const float blast = blastFilter.Process(white) * blastEnv.Next();
        const float low = thump.Next();
        const float dry = SoftClip(d.drive * (1.2f * crack + 0.9f * blast + 0.8f * low));

        // The rumble swells over the first few tens of milliseconds: it is the
        // sum of countless small reflections arriving a little after the shot.
        const float t = static_cast<float>(i) / kSampleRate;
        const float swell = std::min(1.0f, t / 0.04f);
        const float rumble =
            rumbleFilter2.Process(rumbleFilter.Process(white)) * 6.0f * rumbleEnv.Next() * swell;
        const float echoes = echoDarken.Process(near.Process(dry) + 0.8f * far.Process(dry));
        out[i] = dcBlock.Process(dry + d.echoLevel * echoes + d.rumbleLevel * rumble);
    }
    // A few samples of ramp keep the very first sample off full scale; the
    // crack is still there on the next one.
    FadeIn(out, 4);
    FadeOut(out, SamplesFor(0.15f));
    return out;
}

// A hard little strike of steel on steel: a tick of noise and a few short
// inharmonic rings, the modes of the small parts that were struck.
void AddMetalHit(Signal& out, float at, float level, std::initializer_list<float> modes,
                 float ringDecay, uint32_t seed) {
    Noise noise(seed);
    Signal hit(SamplesFor(ringDecay + 0.02f), 0.0f);
    NoiseBurst tick(Biquad::Type::HighPass, 2500.0f, 0.7f, 0.006f, kSampleRate);
    for (float& s : hit) s = 0.9f * tick.Next(noise.White());
    for (float mode : modes) {
        // Drawn one at a time: the order of arguments is unspecified, and a fixed
        // order makes the same sound with every compiler.
        const float hz = mode * noise.Uniform(0.97f, 1.03f);
        const float phase = noise.Uniform(0.0f, 1.0f);
        Strike ring(Oscillator::Shape::Sine, {{0.0f, hz}}, ringDecay * noise.Uniform(0.6f, 1.2f),
                    kSampleRate, phase);
        const float gain = noise.Uniform(0.25f, 0.6f);
        for (float& s : hit) s += gain * ring.Next();
    }
    FadeIn(hit, 8);
    MixInto(out, hit, SamplesFor(at), level);
}

// Metal sliding on metal: band-passed noise that grates as the surfaces catch.
void AddScrape(Signal& out, float at, float length, float fromHz, float toHz, float level,
               uint32_t seed) {
    Noise noise(seed);
    SmoothNoise grate(140.0f, kSampleRate, seed + 1u);
    Biquad band(Biquad::Type::BandPass, fromHz, 2.5f, kSampleRate);
    Glide centre({{0.0f, fromHz}, {length, toHz}}, kSampleRate);
    Signal scrape(SamplesFor(length), 0.0f);
    for (size_t i = 0; i < scrape.size(); ++i) {
        if (i % 32 == 0) band.Set(centre.At(static_cast<float>(i) / kSampleRate), 2.5f);
        const float u = static_cast<float>(i) / static_cast<float>(scrape.size());
        const float shape = std::sin(3.14159265f * u);  // in and out of the stroke
        const float catches = 0.6f + 0.4f * grate.Next();
        scrape[i] = band.Process(noise.White()) * shape * catches * 1.6f;
    }
    MixInto(out, scrape, SamplesFor(at), level);
}

// A dull knock of something heavier than the small parts: the magazine or the
// stock taking the blow, mostly low and mid.
void AddThunk(Signal& out, float at, float level, float pitch, uint32_t seed) {
    Noise noise(seed);
    Signal thunk(SamplesFor(0.12f), 0.0f);
    NoiseBurst body(Biquad::Type::BandPass, pitch * 3.0f, 1.2f, 0.04f, kSampleRate);
    Strike tone(Oscillator::Shape::Sine, {{0.0f, pitch}}, 0.09f, kSampleRate);
    for (float& s : thunk) s = 1.2f * body.Next(noise.White()) + 0.6f * tone.Next();
    FadeIn(thunk, 16);
    MixInto(out, thunk, SamplesFor(at), level);
}

Signal Finish(Signal out, float length) {
    out.resize(SamplesFor(length), 0.0f);
    FadeOut(out, SamplesFor(0.02f));
    return out;
}

}  // namespace

Signal MakeShot() {
    return RenderShot(ShotDef{});
}

Signal MakeShot2() {
    ShotDef d;
    d.length = 2.8f;
    d.crackHighPass = 1400.0f;
    d.crackDecay = 0.016f;
    d.blastFrom = 2200.0f;
    d.blastTo = 180.0f;
    d.blastDecay = 0.5f;
    d.thumpFrom = 110.0f;
    d.thumpTo = 35.0f;
    d.thumpDecay = 0.38f;
    d.drive = 2.2f;
    d.echoFirst = 0.42f;
    d.echoSecond = 0.7f;
    d.echoLevel = 0.4f;
    d.rumbleDecay = 2.0f;
    d.rumbleLevel = 0.32f;
    d.seed = 2;
    return RenderShot(d);
}

Signal MakeBoltStart() {
    Signal out;
    AddMetalHit(out, 0.0f, 0.8f, {2300.0f, 3700.0f, 5100.0f}, 0.03f, 11);   // handle lifts
    AddScrape(out, 0.05f, 0.18f, 1800.0f, 2600.0f, 0.5f, 12);               // bolt drawn back
    AddMetalHit(out, 0.24f, 1.0f, {1250.0f, 2600.0f, 4300.0f}, 0.05f, 13);  // hits its stop
    AddThunk(out, 0.24f, 0.35f, 180.0f, 14);
    return Finish(std::move(out), 0.38f);
}

Signal MakeBoltEnd() {
    Signal out;
    AddScrape(out, 0.0f, 0.14f, 2600.0f, 1700.0f, 0.5f, 21);                // bolt pushed forward
    AddMetalHit(out, 0.14f, 1.0f, {1150.0f, 2450.0f, 3900.0f}, 0.05f, 22);  // round chambered
    AddThunk(out, 0.14f, 0.4f, 160.0f, 23);
    AddMetalHit(out, 0.26f, 0.75f, {2100.0f, 3500.0f, 5600.0f}, 0.035f, 24);  // handle locks down
    return Finish(std::move(out), 0.4f);
}

Signal MakeReloadStart() {
    Signal out;
    AddMetalHit(out, 0.0f, 0.7f, {2800.0f, 4400.0f}, 0.025f, 31);  // release catch pressed
    AddScrape(out, 0.06f, 0.2f, 1300.0f, 1900.0f, 0.45f, 32);      // magazine slides out
    AddThunk(out, 0.3f, 0.9f, 150.0f, 33);                         // lands in the palm
    AddMetalHit(out, 0.3f, 0.3f, {1700.0f, 3100.0f}, 0.03f, 34);   // rounds shift inside
    return Finish(std::move(out), 0.5f);
}

Signal MakeReloadEnd() {
    Signal out;
    AddScrape(out, 0.0f, 0.16f, 1900.0f, 1300.0f, 0.45f, 41);  // magazine pushed in
    AddThunk(out, 0.17f, 1.0f, 140.0f, 42);                    // seats in the well
    AddMetalHit(out, 0.17f, 0.8f, {1500.0f, 3300.0f, 4700.0f}, 0.04f, 43);
    AddMetalHit(out, 0.205f, 0.9f, {2400.0f, 3900.0f}, 0.03f, 44);  // latch snaps over
    return Finish(std::move(out), 0.45f);
}

Signal MakeCaseClink() {
    // A short brass tube rings at a few high, unevenly spaced modes; each bounce
    // lands it at another angle, so the modes sound in another balance.
    Signal out;
    Noise jitter(51);
    const float bounces[][2] = {
        {0.0f, 1.0f}, {0.11f, 0.55f}, {0.19f, 0.35f}, {0.245f, 0.2f}, {0.285f, 0.12f}};
    uint32_t seed = 52;
    for (const auto& [at, level] : bounces) {
        const float when = at + jitter.Uniform(0.0f, 0.004f);
        AddMetalHit(out, when, level, {3150.0f, 5400.0f, 7650.0f, 9300.0f}, 0.16f, seed++);
    }
    return Finish(std::move(out), 0.65f);
}

Signal MakeHitFlesh() {
    Signal out(SamplesFor(0.35f), 0.0f);
    Noise noise(61);
    Strike thud(Oscillator::Shape::Sine, {{0.0f, 120.0f}, {0.08f, 55.0f}}, 0.14f, kSampleRate);
    NoiseBurst meat(Biquad::Type::LowPass, 700.0f, 1.0f, 0.09f, kSampleRate);
    NoiseBurst slap(Biquad::Type::BandPass, 1300.0f, 1.0f, 0.035f, kSampleRate);
    for (float& s : out) {
        const float white = noise.White();
        s = SoftClip(1.6f * (thud.Next() + 1.2f * meat.Next(white) + 3.0f * slap.Next(white)));
    }
    FadeIn(out, 8);
    return Finish(std::move(out), 0.35f);
}

Signal MakeHitGround() {
    Signal out(SamplesFor(0.7f), 0.0f);
    Noise noise(71);
    NoiseBurst impact(Biquad::Type::BandPass, 1800.0f, 0.8f, 0.035f, kSampleRate);
    Strike thud(Oscillator::Shape::Sine, {{0.0f, 90.0f}, {0.06f, 50.0f}}, 0.09f, kSampleRate);
    NoiseBurst dirt(Biquad::Type::LowPass, 3000.0f, 0.7f, 0.3f, kSampleRate);
    for (float& s : out) {
        const float white = noise.White();
        s = 1.2f * impact.Next(white) + 0.7f * thud.Next() + 0.25f * dirt.Next(white);
    }
    // Grit falling back: tiny ticks, thick at first and thinning out.
    Noise grit(72);
    for (int g = 0; g < 40; ++g) {
        const float u = grit.Uniform(0.0f, 1.0f);
        const float at = 0.02f + 0.5f * u * u;
        const float level = 0.35f * (1.0f - u) * grit.Uniform(0.3f, 1.0f);
        const float hz = grit.Uniform(2000.0f, 5000.0f);
        NoiseBurst tone(Biquad::Type::BandPass, hz, 2.0f, grit.Uniform(0.004f, 0.012f),
                        kSampleRate);
        Signal tick(SamplesFor(0.015f), 0.0f);
        for (float& s : tick) s = 2.0f * tone.Next(grit.White());
        MixInto(out, tick, SamplesFor(at), level);
    }
    FadeIn(out, 8);
    return Finish(std::move(out), 0.7f);
}

}  // namespace content
