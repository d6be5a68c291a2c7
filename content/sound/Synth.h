// Synth: shared helpers for rendering sounds as float signals and finishing them as clips.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content {

// Sounds are rendered as floats around [-1, 1] and only turned into 16-bit
// samples once mixed, so intermediate peaks above one are harmless.
using Signal = std::vector<float>;

// Mono at 22,050 Hz: the game's sounds carry nothing above 11 kHz worth the
// double memory of 44.1 kHz.
inline constexpr int kSoundRate = 22050;
inline constexpr float kSampleRate = static_cast<float>(kSoundRate);

size_t SamplesFor(float seconds, int rate = kSoundRate);

// A smooth saturator: about linear near zero, approaching +-1 for large input.
// Rounds peaks off instead of flattening them, and thickens growls and blasts.
inline float SoftClip(float x) {
    // Pade approximation of tanh, exact enough below 3 and far cheaper; past 3
    // it would turn back down, so it is held at one there.
    if (x >= 3.0f) return 1.0f;
    if (x <= -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Adds `src * gain` into `dst` from `offset` on, growing `dst` if it is short.
void MixInto(Signal& dst, std::span<const float> src, size_t offset, float gain = 1.0f);

// Adds `src * gain` into a loop from `offset` on, wrapping past the end back to
// the start: a note still ringing at the loop point rings on at its head.
void MixWrapped(Signal& loop, std::span<const float> src, size_t offset, float gain = 1.0f);

// Linear ramps at the ends of a one-shot, so it neither starts nor stops on a click.
void FadeIn(std::span<float> signal, size_t samples);
void FadeOut(std::span<float> signal, size_t samples);

// Turns `rendered`, played past the loop point, into a loop of `loopLength`:
// the overrun is crossfaded into the head, so the last sample flows into the
// first. Needs rendered.size() > loopLength; the overrun is the crossfade.
Signal CrossfadeLoop(const Signal& rendered, size_t loopLength);

float Peak(std::span<const float> signal);

// Scales the signal so its peak sits at `peakLevel` of full scale (below one,
// so no sample can clip) and rounds it to 16 bits. Mixing levels between clips
// come from their peak levels. A silent signal stays silent.
engine::AudioClipPtr ToClip(std::string name, std::span<const float> signal, float peakLevel,
                            int rate = kSoundRate);
// ToClip's rounding alone; `name` names the sound in the error line of a faulty signal.
std::vector<int16_t> ToPcm(std::string_view name, std::span<const float> signal, float peakLevel);
// A clip of `samples` samples whose signal `make` renders (and ToClip's rounding
// finishes) the first time its samples are asked for; see engine::DeferredSamples.
engine::AudioClipPtr DeferredClip(std::string name, size_t samples, std::function<Signal()> make,
                                  float peakLevel, int rate = kSoundRate);

}  // namespace content
