// Hit_Body: hit receiver of an animal's body part: the bullet's damage goes to the animal's
// DamageManager.
#pragma once

#include "game/level/AnimalPartHitter.h"

// Its own type (not an alias) so a body part and a head are told apart by GetComponent.
class Hit_Body : public AnimalPartHitter {};
