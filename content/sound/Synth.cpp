/*
 * Turns rendered float signals into 16-bit mono clips. A recipe sizes its buffer in samples, adds
 * layers into it, and ramps its ends or folds its overrun into a loop. Scaling and rounding happen
 * last, in ToPcm, which both clip builders share: one runs it at once, the other when the deferred
 * samples are produced.
 */
#include "content/sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <spdlog/spdlog.h>

namespace content {

size_t SamplesFor(float seconds, int rate) {
    // Written as a negated test so that NaN also gives 0.
    if (!(seconds > 0.0f) || rate <= 0) return 0;
    return static_cast<size_t>(std::lround(static_cast<double>(seconds) * rate));
}

void MixInto(Signal& dst, std::span<const float> src, size_t offset, float gain) {
    // Resizing may move the buffer, so the write pointer is taken afterwards and src must not view
    // dst.
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    float* out = dst.data() + offset;
    for (size_t i = 0; i < src.size(); ++i) out[i] += src[i] * gain;
}

void MixWrapped(Signal& loop, std::span<const float> src, size_t offset, float gain) {
    if (loop.empty()) return;
    // A 4-sample src at offset 8 of a 10-sample loop lands on 8, 9, 0, 1; a src longer than the
    // loop goes round again and stacks up.
    size_t at = offset % loop.size();
    for (float s : src) {
        loop[at] += s * gain;
        if (++at == loop.size()) at = 0;
    }
}

void FadeIn(std::span<float> signal, size_t samples) {
    samples = std::min(samples, signal.size());
    for (size_t i = 0; i < samples; ++i) {
        signal[i] *= static_cast<float>(i) / static_cast<float>(samples);
    }
}

void FadeOut(std::span<float> signal, size_t samples) {
    samples = std::min(samples, signal.size());
    const size_t start = signal.size() - samples;
    for (size_t i = 0; i < samples; ++i) {
        // Mirrors FadeIn: 4 samples get gains 0.75, 0.5, 0.25, 0, so the last sample is exactly
        // zero.
        signal[start + i] *= static_cast<float>(samples - 1 - i) / static_cast<float>(samples);
    }
}

Signal CrossfadeLoop(const Signal& rendered, size_t loopLength) {
    if (loopLength == 0 || rendered.size() <= loopLength) {
        spdlog::error(
            "CrossfadeLoop: {} samples rendered for a {}-sample loop; render past the loop point "
            "by the crossfade length",
            rendered.size(), loopLength);
        return Signal(rendered.begin(), rendered.begin() + std::min(rendered.size(), loopLength));
    }
    Signal loop(rendered.begin(), rendered.begin() + static_cast<long>(loopLength));
    const size_t fade = std::min(rendered.size() - loopLength, loopLength);
    // Equal-power curves: the head and the overrun are different stretches of
    // noise-like sound, so plain linear gains would dip in the middle.
    for (size_t i = 0; i < fade; ++i) {
        const double u = (static_cast<double>(i) + 0.5) / static_cast<double>(fade);
        const float head = static_cast<float>(std::sin(0.5 * std::numbers::pi * u));
        const float tail = static_cast<float>(std::cos(0.5 * std::numbers::pi * u));
        // The first sample is almost purely rendered[loopLength], the one that followed the loop's
        // last sample, which is why the seam is continuous.
        loop[i] = loop[i] * head + rendered[loopLength + i] * tail;
    }
    return loop;
}

float Peak(std::span<const float> signal) {
    float peak = 0.0f;
    // With peak as the first argument, std::max passes over NaN, though infinity still comes
    // through.
    for (float s : signal) peak = std::max(peak, std::fabs(s));
    return peak;
}

std::vector<int16_t> ToPcm(std::string_view name, std::span<const float> signal, float peakLevel) {
    std::vector<int16_t> pcm(signal.size(), 0);
    float peak = 0.0f;
    bool finite = true;
    for (float s : signal) {
        if (!std::isfinite(s)) {
            finite = false;
            continue;
        }
        peak = std::max(peak, std::fabs(s));
    }
    if (!finite) {
        // Converting NaN or infinity to an integer is undefined; such samples
        // are a fault in the recipe, so they are dropped to silence and named.
        spdlog::error("Sound '{}' has non-finite samples; they were replaced by silence", name);
    }
    // Also keeps the division below from dividing by zero.
    if (peak == 0.0f) return pcm;

    const float level = std::clamp(peakLevel, 0.0f, 0.99f);
    // Quiet signals are raised as well as loud ones lowered: a peak of 2.0 at level 0.5 gives
    // 8191.75, putting that peak at 16384.
    const float scale = level * 32767.0f / peak;
    for (size_t i = 0; i < signal.size(); ++i) {
        const float s = std::isfinite(signal[i]) ? signal[i] * scale : 0.0f;
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(s, -32767.0f, 32767.0f)));
    }
    return pcm;
}

engine::AudioClipPtr ToClip(std::string name, std::span<const float> signal, float peakLevel,
                            int rate) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->frequency = rate;
    clip->channels = 1;
    clip->samples = ToPcm(name, signal, peakLevel);
    clip->name = std::move(name);
    return clip;
}

engine::AudioClipPtr DeferredClip(std::string name, size_t samples, std::function<Signal()> make,
                                  float peakLevel, int rate) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->frequency = rate;
    clip->channels = 1;
    // The render runs after this call returns, so the lambda owns its captures; samples is fixed
    // beforehand and must match the length make returns.
    clip->deferred = std::make_shared<const engine::DeferredSamples>(
        name, samples, [name, make = std::move(make), peakLevel] {
            const Signal signal = make();
            return ToPcm(name, signal, peakLevel);
        });
    // Moved only now, because the lambda and DeferredSamples needed the name first.
    clip->name = std::move(name);
    return clip;
}

}  // namespace content
