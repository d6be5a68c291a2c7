// WeaponSounds: the rifles firing and being worked, and what their bullets hit.
#pragma once

#include "content/sound/Synth.h"

namespace content {

Signal MakeShot();         // the standard rifle: a sharp crack, a boom, a far echo
Signal MakeShot2();        // the heavy rifle: deeper, longer, slower echo
Signal MakeBoltStart();    // bolt lifted and drawn back
Signal MakeBoltEnd();      // bolt pushed home and locked
Signal MakeReloadStart();  // magazine released and pulled out
Signal MakeReloadEnd();    // magazine seated and latched
Signal MakeCaseClink();    // a spent brass case bouncing on hard ground
Signal MakeHitFlesh();     // a bullet striking an animal
Signal MakeHitGround();    // a bullet striking earth and throwing up grit

}  // namespace content
