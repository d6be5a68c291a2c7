/*
 * Turns a fade time into a per-sample factor: after seconds * sampleRate steps the level is 0.001
 * of its start, which is -60 dB.
 */
#include "content/sound/ExpDecay.h"

#include <algorithm>
#include <cmath>

namespace content {

ExpDecay::ExpDecay(float seconds, float sampleRate, float startLevel)
    : factor_(static_cast<float>(
          std::pow(0.001, 1.0 / (std::max(seconds, 1e-4f) * static_cast<double>(sampleRate))))),
      level_(startLevel) {}

}  // namespace content
