// AmbienceSounds: the sound bed of a place, a seamless loop mixed from layers of
// wind, water, birds, insects, frogs and doves in the place's own proportions.
#pragma once

#include "content/level/Place.h"
#include "content/sound/Synth.h"

namespace content {

// Seconds of one loop: long enough that the calls in it do not read as a pattern.
inline constexpr float kAmbienceLoopSeconds = 12.0f;

// The bed of `def`, one loop of kAmbienceLoopSeconds; the same def gives the same
// samples on every run.
Signal MakeAmbience(const AmbienceDef& def);
// How many samples MakeAmbience returns, without rendering them.
size_t AmbienceSamples();

}  // namespace content
