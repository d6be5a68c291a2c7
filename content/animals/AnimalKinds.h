// AnimalKinds: the measurements, looks and pace of each animal of the game.
#pragma once

#include "content/animals/AnimalSpec.h"

namespace content {

AnimalSpec LionSpec();
AnimalSpec LionessSpec();
AnimalSpec GorillaSpec();
AnimalSpec HyenaSpec();
AnimalSpec TigerSpec();
AnimalSpec RhinoSpec();

}  // namespace content
