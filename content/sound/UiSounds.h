// UiSounds: menu feedback and the player's own moments.
#pragma once

#include "content/sound/Synth.h"

namespace content {

Signal MakeClick();  // a button press: short, bright, unobtrusive
Signal MakeTap();    // a softer, rounder touch
Signal MakeDead();   // the player is killed: a low blow, then a tone sinking away

}  // namespace content
