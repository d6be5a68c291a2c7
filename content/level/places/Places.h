// Places: the table of each level's place, one file each, in level order.
#pragma once

#include "content/level/Place.h"

namespace content {

Place SavannaWaterhole();  // level 1: golden morning by a waterhole among acacias
Place ForestRidge();       // level 2: noon in a valley between forested ridges
Place RiverBend();         // level 3: late afternoon where a river swings close
Place DryCanyon();         // level 4: hazy heat below a canyon's rim
Place MistyPines();        // level 5: an overcast pine forest around a pond
Place HighlandMeadow();    // level 6: a wet upland after the rain, with a tarn
Place SaltFlat();          // level 7: dusk over a white salt pan ringed by mesas

}  // namespace content
