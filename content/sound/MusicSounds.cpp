#include "content/sound/MusicSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "content/sound/Adsr.h"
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

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float NoteHz(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// Runs an effect over one pass of a loop and on into silence for `ringSeconds`,
// then wraps that ring-out into the head: the echoes ringing past the loop
// point come back in at its start, as if the loop had been playing for ever.
// `ringSeconds` must cover the effect's fall to inaudibility.
template <typename Effect>
Signal LoopedEffect(const Signal& loop, Effect& effect, float ringSeconds) {
    Signal wet(loop.size(), 0.0f);
    for (size_t i = 0; i < loop.size(); ++i) wet[i] = effect(loop[i]);
    Signal ring(SamplesFor(ringSeconds), 0.0f);
    for (float& s : ring) s = effect(0.0f);
    MixWrapped(wet, ring, 0);
    return wet;
}

struct PadDef {
    std::vector<int> notes;
    float start = 0.0f;  // seconds into the loop
    float gate = 4.0f;
    Adsr envelope{1.8f, 1.0f, 0.8f, 2.5f};
    float detuneCents = 7.0f;
    float cutoff = 900.0f;      // Hz at the middle of the sweep
    float sweep = 250.0f;       // Hz either way
    float sweepPeriod = 12.0f;  // seconds; must divide the loop so the sweep loops too
    uint32_t seed = 1;
};

// A chord of slightly detuned saw pairs under one slowly breathing low-pass:
// the detuning beats gently, which is what makes a pad feel alive.
Signal RenderPad(const PadDef& d) {
    const float length = d.envelope.Length(d.gate);
    Signal out(SamplesFor(length), 0.0f);
    Noise noise(d.seed);
    const float spread = std::pow(2.0f, d.detuneCents / 1200.0f);
    std::vector<Oscillator> voices;
    for (int note : d.notes) {
        const float hz = NoteHz(note);
        voices.emplace_back(Oscillator::Shape::Saw, hz * spread, kSampleRate,
                            noise.Uniform(0.0f, 1.0f));
        voices.emplace_back(Oscillator::Shape::Saw, hz / spread, kSampleRate,
                            noise.Uniform(0.0f, 1.0f));
    }
    Biquad filter(Biquad::Type::LowPass, d.cutoff, 0.8f, kSampleRate);
    const float gain = 0.5f / static_cast<float>(d.notes.size());
    // Block by block, so every voice adds into a stretch that is still in
    // cache, instead of each sweeping the whole note from memory.
    constexpr size_t kBlock = 64;
    for (size_t start = 0; start < out.size(); start += kBlock) {
        const std::span<float> block(out.data() + start, std::min(kBlock, out.size() - start));
        for (Oscillator& voice : voices) voice.AddTo(block, gain);
        const float t0 = static_cast<float>(start) / kSampleRate;
        filter.Set(d.cutoff + d.sweep * std::sin(kTwoPi * (d.start + t0) / d.sweepPeriod), 0.8f);
        for (size_t i = 0; i < block.size(); ++i) {
            const float t = static_cast<float>(start + i) / kSampleRate;
            block[i] = filter.Process(block[i]) * d.envelope.At(t, d.gate);
        }
    }
    return out;
}

// A round low note: sine with a little triangle for presence on small speakers.
Signal RenderBass(int note, float gate, const Adsr& envelope) {
    Signal out(SamplesFor(envelope.Length(gate)), 0.0f);
    Oscillator sine(Oscillator::Shape::Sine, NoteHz(note), kSampleRate);
    Oscillator edge(Oscillator::Shape::Triangle, NoteHz(note), kSampleRate, 0.25f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        out[i] = (0.8f * sine.Next() + 0.25f * edge.Next()) * envelope.At(t, gate);
    }
    return out;
}

// Distant birds: short whistled phrases high up, a touch of echo off the trees.
Signal RenderBirdPhrase(int kind, Noise& random) {
    Signal phrase;
    auto chirp = [&](float at, float from, float to, float length, float level, float warble) {
        Signal c(SamplesFor(length), 0.0f);
        Oscillator tone(Oscillator::Shape::Sine, from, kSampleRate);
        Oscillator trill(Oscillator::Shape::Sine, 28.0f, kSampleRate);
        Glide pitch({{0.0f, from}, {length, to}}, kSampleRate);
        for (size_t i = 0; i < c.size(); ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(c.size());
            tone.SetFrequency(pitch.Next() * (1.0f + warble * trill.Next()));
            const float bell = std::sin(std::numbers::pi_v<float> * u);
            c[i] = tone.Next() * bell * bell;
        }
        MixInto(phrase, c, SamplesFor(at), level);
    };
    const float key = random.Uniform(0.85f, 1.15f);
    switch (kind) {
        case 0:  // a pair of upward chirps
            chirp(0.0f, 2800.0f * key, 4200.0f * key, 0.07f, 1.0f, 0.0f);
            chirp(0.12f, 2900.0f * key, 4400.0f * key, 0.07f, 0.8f, 0.0f);
            break;
        case 1: {  // a falling trill
            const int count = 6 + static_cast<int>(random.Uniform(0.0f, 4.0f));
            for (int n = 0; n < count; ++n) {
                const float f = (4600.0f - 140.0f * static_cast<float>(n)) * key;
                chirp(0.065f * static_cast<float>(n), f, f * 0.8f, 0.035f,
                      1.0f - 0.05f * static_cast<float>(n), 0.0f);
            }
            break;
        }
        case 2:  // a two-note whistle, high then lower
            chirp(0.0f, 3300.0f * key, 3250.0f * key, 0.26f, 0.9f, 0.004f);
            chirp(0.33f, 2650.0f * key, 2600.0f * key, 0.32f, 0.8f, 0.004f);
            break;
        default:  // a warbling run
            chirp(0.0f, 3200.0f * key, 3900.0f * key, 0.4f, 0.8f, 0.06f);
            break;
    }
    // Distance takes the top off, and the trees send back a soft echo.
    Delay trees(0.11f, 0.3f, 4000.0f, kSampleRate);
    OnePole air(OnePole::Mode::LowPass, 5000.0f, kSampleRate);
    phrase.resize(phrase.size() + SamplesFor(0.5f), 0.0f);
    for (float& s : phrase) {
        const float far = air.Process(s);
        s = far + 0.35f * trees.Process(far);
    }
    return phrase;
}

// Wind in grass: noise through a band that rises with each gust. The gusts
// are sines whose periods divide the loop, so the swell is seamless and only
// the noise itself needs the crossfade.
Signal RenderWind(float loopSeconds, float overrunSeconds) {
    Signal out(SamplesFor(loopSeconds + overrunSeconds), 0.0f);
    Noise noise(201);
    Biquad band(Biquad::Type::BandPass, 400.0f, 0.6f, kSampleRate);
    OnePole rumble(OnePole::Mode::LowPass, 120.0f, kSampleRate);
    auto gustAt = [&](size_t i) {
        const float t = static_cast<float>(i) / kSampleRate;
        return 0.55f + 0.25f * std::sin(kTwoPi * t / loopSeconds + 0.4f) +
               0.15f * std::sin(kTwoPi * t / (loopSeconds / 3.0f) + 1.9f) +
               0.08f * std::sin(kTwoPi * t / (loopSeconds / 5.0f) + 4.1f);
    };
    // The gusts take seconds to swell; reading them every 64 samples and
    // ramping between costs nothing audible and saves most of the sines.
    constexpr size_t kBlock = 64;
    for (size_t block = 0; block < out.size(); block += kBlock) {
        const float from = gustAt(block);
        const float to = gustAt(block + kBlock);
        band.Set(250.0f + 450.0f * from, 0.6f);
        const size_t end = std::min(out.size(), block + kBlock);
        for (size_t i = block; i < end; ++i) {
            const float gust = from + (to - from) * static_cast<float>(i - block) / kBlock;
            const float white = noise.White();
            out[i] = gust * gust * (band.Process(white) + 4.0f * rumble.Process(white));
        }
    }
    return CrossfadeLoop(out, SamplesFor(loopSeconds));
}

}  // namespace

Signal MakeBackgroundLoop() {
    constexpr float kLoop = 24.0f;
    constexpr float kChord = 6.0f;
    Signal pads(SamplesFor(kLoop), 0.0f);
    Signal bass(SamplesFor(kLoop), 0.0f);
    // Dmaj7, Bm7, Gmaj7, Asus4: each chord keeps most of its notes from the
    // last, so the changes drift rather than step; Asus4 leans back into D.
    const std::array<std::vector<int>, 4> chords = {{
        {50, 57, 61, 66},
        {47, 54, 57, 62},
        {43, 54, 59, 62},
        {45, 52, 57, 62},
    }};
    const std::array<int, 4> roots = {38, 35, 31, 33};
    const Adsr bassEnvelope(1.2f, 1.0f, 0.7f, 2.0f);
    for (size_t c = 0; c < chords.size(); ++c) {
        PadDef pad;
        pad.notes = chords[c];
        pad.start = kChord * static_cast<float>(c);
        pad.gate = kChord + 0.3f;
        pad.seed = 300 + static_cast<uint32_t>(c);
        MixWrapped(pads, RenderPad(pad), SamplesFor(pad.start));
        MixWrapped(bass, RenderBass(roots[c], kChord, bassEnvelope), SamplesFor(pad.start));
    }
    Delay roomA(0.37f, 0.45f, 2200.0f, kSampleRate);
    Delay roomB(0.53f, 0.4f, 1800.0f, kSampleRate);
    auto room = [&](float s) { return roomA.Process(s) + roomB.Process(s); };
    const Signal padRoom = LoopedEffect(pads, room, 6.0f);

    Signal birds(SamplesFor(kLoop), 0.0f);
    Noise random(310);
    const int phrases = 9;
    for (int p = 0; p < phrases; ++p) {
        // Spread over the loop with some jitter, so birds neither bunch up nor tick like a clock.
        const float at = (static_cast<float>(p) + random.Uniform(0.1f, 0.8f)) * kLoop / phrases;
        const int kind = static_cast<int>(random.Uniform(0.0f, 4.0f));
        MixWrapped(birds, RenderBirdPhrase(kind, random), SamplesFor(at),
                   random.Uniform(0.5f, 1.0f));
    }

    const Signal wind = RenderWind(kLoop, 2.0f);

    Signal out(pads.size(), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = pads[i] + 0.25f * padRoom[i] + 0.5f * bass[i] + 0.22f * wind[i] + 0.18f * birds[i];
    }
    return out;
}

namespace {

constexpr float kBeat = 0.5f;  // 120 beats a minute
constexpr float kStep = kBeat / 4.0f;

Signal RenderKick() {
    Signal out(SamplesFor(0.4f), 0.0f);
    Strike body(Oscillator::Shape::Sine, {{0.0f, 150.0f}, {0.08f, 45.0f}}, 0.35f, kSampleRate);
    ExpDecay clickEnv(0.004f, kSampleRate);
    Noise noise(401);
    for (float& s : out) s = SoftClip(1.5f * body.Next()) + 0.2f * noise.White() * clickEnv.Next();
    FadeIn(out, 8);
    return out;
}

Signal RenderSnare() {
    Signal out(SamplesFor(0.2f), 0.0f);
    Noise noise(402);
    NoiseBurst rattle(Biquad::Type::HighPass, 800.0f, 0.7f, 0.14f, kSampleRate);
    Strike skin(Oscillator::Shape::Triangle, {{0.0f, 190.0f}}, 0.07f, kSampleRate);
    for (float& s : out) s = 0.7f * rattle.Next(noise.White()) + 0.6f * skin.Next();
    FadeIn(out, 8);
    return out;
}

// A deep hand drum for the fills: a falling tone and a band of noise.
Signal RenderTom(float pitch) {
    Signal out(SamplesFor(0.3f), 0.0f);
    Noise noise(403);
    Strike body(Oscillator::Shape::Sine, {{0.0f, pitch * 1.4f}, {0.05f, pitch}}, 0.28f,
                kSampleRate);
    NoiseBurst skin(Biquad::Type::BandPass, pitch * 3.0f, 2.0f, 0.05f, kSampleRate);
    for (float& s : out) s = body.Next() + 1.5f * skin.Next(noise.White());
    FadeIn(out, 8);
    return out;
}

Signal RenderShaker(uint32_t seed) {
    Signal out(SamplesFor(0.06f), 0.0f);
    Noise noise(seed);
    NoiseBurst beads(Biquad::Type::HighPass, 6000.0f, 0.7f, 0.04f, kSampleRate);
    for (float& s : out) s = beads.Next(noise.White());
    FadeIn(out, 16);
    return out;
}

// A plucked bass: a saw whose low-pass snaps open and closes again.
Signal RenderPluck(int note, float gate) {
    const Adsr envelope(0.005f, 0.12f, 0.6f, 0.06f);
    Signal out(SamplesFor(envelope.Length(gate)), 0.0f);
    Oscillator saw(Oscillator::Shape::Saw, NoteHz(note), kSampleRate);
    Oscillator sub(Oscillator::Shape::Sine, NoteHz(note), kSampleRate);
    Biquad filter(Biquad::Type::LowPass, 1500.0f, 1.1f, kSampleRate);
    ExpDecay opening(0.25f, kSampleRate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float open = opening.Next();
        if (i % 16 == 0) filter.Set(180.0f + 1400.0f * open, 1.1f);
        const float t = static_cast<float>(i) / kSampleRate;
        out[i] = (filter.Process(saw.Next()) + 0.6f * sub.Next()) * envelope.At(t, gate);
    }
    return out;
}

// The horn: saw and square a few cents apart, vibrato growing into long notes.
Signal RenderHorn(int note, float gate) {
    const Adsr envelope(0.04f, 0.15f, 0.75f, 0.18f);
    Signal out(SamplesFor(envelope.Length(gate)), 0.0f);
    const float hz = NoteHz(note);
    Oscillator saw(Oscillator::Shape::Saw, hz, kSampleRate);
    Oscillator square(Oscillator::Shape::Square, hz, kSampleRate, 0.3f);
    Oscillator vibrato(Oscillator::Shape::Sine, 5.5f, kSampleRate);
    Biquad filter(Biquad::Type::LowPass, 1600.0f, 0.9f, kSampleRate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float depth = 0.005f * std::min(1.0f, t / 0.4f);
        const float wobble = 1.0f + depth * vibrato.Next();
        saw.SetFrequency(hz * wobble * 1.003f);
        square.SetFrequency(hz * wobble / 1.003f);
        const float level = envelope.At(t, gate);
        if (i % 32 == 0) filter.Set(700.0f + 1500.0f * level, 0.9f);
        out[i] = filter.Process(0.6f * saw.Next() + 0.4f * square.Next()) * level;
    }
    return out;
}

struct Note {
    int midi;
    float beats;
};

}  // namespace

Signal MakeMenuLoop() {
    constexpr int kBars = 8;
    constexpr float kBar = 4.0f * kBeat;
    const size_t length = SamplesFor(kBars * kBar);
    Signal drums(length, 0.0f);
    Signal bass(length, 0.0f);
    Signal pads(length, 0.0f);
    Signal horn(length, 0.0f);

    const Signal kick = RenderKick();
    const Signal snare = RenderSnare();
    const Signal tomLow = RenderTom(85.0f);
    const Signal tomHigh = RenderTom(120.0f);
    const std::array<Signal, 4> shakers = {RenderShaker(410), RenderShaker(411), RenderShaker(412),
                                           RenderShaker(413)};
    const std::array<float, 4> shakerAccent = {1.0f, 0.35f, 0.6f, 0.35f};

    // i - VI - III - VII in D minor, two bars each: the classic lift of a
    // journey setting out.
    const std::array<std::vector<int>, 4> chords = {{
        {50, 57, 62, 65},  // Dm
        {46, 53, 58, 62},  // Bb
        {53, 57, 60, 65},  // F
        {48, 55, 60, 64},  // C
    }};
    const std::array<int, 4> roots = {38, 34, 41, 36};
    const std::array<int, 8> bassFigure = {0, 0, 12, 0, 7, 0, 12, 7};  // semitones, in eighths

    for (int bar = 0; bar < kBars; ++bar) {
        const float barStart = kBar * static_cast<float>(bar);
        const bool fill = bar % 4 == 3;
        for (int step = 0; step < 16; ++step) {
            const size_t at = SamplesFor(barStart + kStep * static_cast<float>(step));
            const bool kickHere = step == 0 || step == 8 || (bar % 2 == 1 && step == 6) ||
                                  (bar % 2 == 0 && step == 11);
            if (kickHere) MixWrapped(drums, kick, at, 0.9f);
            if ((step == 4 || step == 12) && !(fill && step == 12)) {
                MixWrapped(drums, snare, at, 0.5f);
            }
            if (fill && step >= 10) {
                MixWrapped(drums, step % 2 == 0 ? tomHigh : tomLow, at, 0.45f + 0.04f * step);
            }
            MixWrapped(drums, shakers[step % 4], at, 0.16f * shakerAccent[step % 4]);
        }
        const int chord = bar / 2;
        for (int eighth = 0; eighth < 8; ++eighth) {
            const float at = barStart + 2.0f * kStep * static_cast<float>(eighth);
            MixWrapped(bass, RenderPluck(roots[chord] + bassFigure[eighth], 0.2f), SamplesFor(at));
        }
        if (bar % 2 == 0) {
            PadDef pad;
            pad.notes = chords[chord];
            pad.start = barStart;
            pad.gate = 2.0f * kBar - 0.1f;
            pad.envelope = Adsr(0.4f, 0.5f, 0.7f, 0.8f);
            pad.cutoff = 1300.0f;
            pad.sweep = 300.0f;
            pad.sweepPeriod = 8.0f;
            pad.seed = 420 + static_cast<uint32_t>(chord);
            MixWrapped(pads, RenderPad(pad), SamplesFor(pad.start));
        }
    }

    const Note tune[] = {
        {69, 1}, {74, 1.5f}, {76, 0.5f}, {77, 1},  // bar 1
        {76, 1}, {74, 1},    {69, 2},              // bar 2
        {70, 1}, {74, 1.5f}, {77, 0.5f}, {79, 1},  // bar 3
        {77, 1}, {76, 1},    {74, 2},              // bar 4
        {72, 1}, {77, 1.5f}, {79, 0.5f}, {81, 1},  // bar 5
        {79, 1}, {77, 1},    {72, 2},              // bar 6
        {76, 1}, {79, 1},    {81, 1},    {79, 1},  // bar 7
        {76, 2}, {74, 1},    {76, 1},              // bar 8
    };
    float beat = 0.0f;
    for (const Note& n : tune) {
        MixWrapped(horn, RenderHorn(n.midi, n.beats * kBeat * 0.92f), SamplesFor(beat * kBeat));
        beat += n.beats;
    }
    Delay echo(3.0f * kStep, 0.3f, 2500.0f, kSampleRate);  // a dotted eighth
    auto echoFx = [&](float s) { return echo.Process(s); };
    const Signal hornEcho = LoopedEffect(horn, echoFx, 3.0f);

    Signal out(length, 0.0f);
    for (size_t i = 0; i < length; ++i) {
        out[i] = SoftClip(drums[i] + 0.55f * bass[i] + 0.5f * pads[i] + 0.45f * horn[i] +
                          0.22f * hornEcho[i]);
    }
    return out;
}

}  // namespace content
