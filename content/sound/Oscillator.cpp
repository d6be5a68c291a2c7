#include "content/sound/Oscillator.h"

#include <algorithm>
#include <array>
#include <numbers>

namespace content {
namespace {

constexpr int kTableSize = 1024;

const float* SineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) {
            t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kTableSize));
        }
        return t;
    }();
    return table.data();
}

}  // namespace

Oscillator::Oscillator(Shape shape, float frequencyHz, float sampleRate, float startPhase)
    : table_(SineTable()),
      shape_(shape),
      sampleRate_(sampleRate),
      phase_(startPhase - std::floor(startPhase)) {
    static_assert(kTableSize == Oscillator::kTableSize);
    SetFrequency(frequencyHz);
}

void Oscillator::AddTo(std::span<float> out, float gain) {
    // Pads stack many held saws, which makes this the hottest loop of all the
    // sounds; the other shapes are few enough to take the plain path.
    if (shape_ == Shape::Saw && increment_ > 1e-6f && increment_ < 0.25f) {
        AddSaw(out, gain);
        return;
    }
    for (float& s : out) s += gain * Next();
}

void Oscillator::AddSaw(std::span<float> out, float gain) {
    // Naive ramps block by block, each phase computed from the block's first
    // rather than accumulated, so the loop has no sample-to-sample dependency
    // and vectorises; then the band-limiting correction is applied only to
    // the few samples either side of each jump.
    constexpr int kBlock = 64;
    const float dt = increment_;
    float p0 = phase_;
    // By value, not by reference: stores into the output could otherwise alias
    // the phase, and the compiler would reload it every sample.
    // An int index: a 64-bit unsigned to float conversion has no vector form.
    auto phaseAt = [](float from, float step, int i) {
        const float q = from + step * static_cast<float>(i);
        return q - static_cast<float>(static_cast<int>(q));
    };
    for (size_t start = 0; start < out.size(); start += kBlock) {
        float* o = out.data() + start;
        const int n = static_cast<int>(std::min<size_t>(kBlock, out.size() - start));
        const float from = p0;
        if (n == kBlock) {
            for (int i = 0; i < kBlock; ++i) o[i] += gain * (2.0f * phaseAt(from, dt, i) - 1.0f);
        } else {
            for (int i = 0; i < n; ++i) o[i] += gain * (2.0f * phaseAt(from, dt, i) - 1.0f);
        }
        // Jumps sit more than four samples apart (dt < 1/4), so the windows
        // checked around neighbouring jumps never overlap; the jump at edge 0
        // is the one that fell just before this block.
        for (float edge = 0.0f;; edge += 1.0f) {
            const int after = static_cast<int>(std::ceil((edge - from) / dt));
            if (after - 2 >= n) break;
            for (int k = std::max(after - 2, 0); k <= std::min(after + 1, n - 1); ++k) {
                o[k] -= gain * PolyBlep(phaseAt(from, dt, k), dt);
            }
        }
        p0 = phaseAt(from, dt, n);
    }
    phase_ = p0;
}

}  // namespace content
