// AnimalKinds: the measurements, looks and pace of each animal of the game.
#pragma once

#include "content/animals/AnimalTraits.h"

namespace content {

AnimalTraits LionTraits();
AnimalTraits LionessTraits();
AnimalTraits GorillaTraits();
AnimalTraits HyenaTraits();
AnimalTraits TigerTraits();
AnimalTraits RhinoTraits();

}  // namespace content
