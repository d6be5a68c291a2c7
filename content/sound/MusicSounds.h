// MusicSounds: the two music loops, each rendered so its end flows into its start.
#pragma once

#include "content/sound/Synth.h"

namespace content {

// 24 s: soft pad chords in D major over wind in the grass and far-off birds.
Signal MakeBackgroundLoop();

// 16 s at 120 beats a minute: drums, a driving bass and a horn tune in D minor.
Signal MakeMenuLoop();

}  // namespace content
