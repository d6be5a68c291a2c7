// Hit_Head: hit receiver of an animal's head: three times the bullet's damage, and a head kill
// scores five times.
#pragma once

#include "game/level/AnimalPartHitter.h"

class Hit_Head : public AnimalPartHitter {
public:
    Hit_Head() {
        Suffix = kHeadSuffix;
        DamageMult = 3.0f;
    }
};
