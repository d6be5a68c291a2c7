/*
 * Sets up a struck tone; the glide is built first because the oscillator takes its starting pitch
 * from it.
 */
#include "content/sound/Strike.h"

#include <utility>

namespace content {

Strike::Strike(Oscillator::Shape shape, std::vector<Glide::Point> pitch, float decay,
               float sampleRate, float startPhase)
    : pitch_(std::move(pitch), sampleRate),
      tone_(shape, pitch_.At(0.0f), sampleRate, startPhase),
      level_(decay, sampleRate) {}

}  // namespace content
