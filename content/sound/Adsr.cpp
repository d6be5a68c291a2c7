/*
 * Clamps the envelope's parameters on construction: negative times become zero and sustain stays
 * within [0, 1].
 */
#include "content/sound/Adsr.h"

#include <algorithm>

namespace content {

Adsr::Adsr(float attack, float decay, float sustain, float release)
    : attack_(std::max(attack, 0.0f)),
      decay_(std::max(decay, 0.0f)),
      sustain_(std::clamp(sustain, 0.0f, 1.0f)),
      release_(std::max(release, 0.0f)) {}

}  // namespace content
