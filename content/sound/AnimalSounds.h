// AnimalSounds: the calls of the game's animals, built on the Voice model.
#pragma once

#include "content/sound/Synth.h"

namespace content {

Signal MakeLion();     // a full roar rising and falling, then two grunts
Signal MakeLioness();  // a higher, shorter roar
Signal MakeTiger();    // a low rattling growl that opens into a snarl
Signal MakeGorilla();  // hoots climbing in pitch, then chest beats
Signal MakeHyena();    // two rising whoops, then a burst of cackling
Signal MakeRhino();    // two snorts through the nose, then a bellow

}  // namespace content
