// Rifles: the two rifles of the game built from their traits, with everything a Gun
// needs: model, clips, audio, muzzle flash, ejection port, spent case and bullets.
#pragma once

#include "content/sound/GameSounds.h"
#include "content/weapon/RifleTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

class Gun;

namespace content {

class Rifles {
public:
    // Builds the rifle below `parent` (the weapon rig) on the weapon layer and
    // returns its Gun. Call it inside a build (a scene builder or a template), or
    // the Gun wakes before its fields are set.
    static Gun& MakeRifle(engine::GameObject& parent, const RifleTraits& traits,
                          const GameSounds& sounds);

    // A bullet of this rifle: a falling rigid body with AS_Bullet, its damage and
    // muzzle speed, and a puff of dust where it strikes scenery.
    static engine::Template BulletTemplate(const RifleTraits& traits);
    // The default rifle's bullet.
    static const engine::Template& BulletTemplate();
    // A brass case on a small rigid body that clinks where it lands.
    static engine::Template SpentCase(const GameSounds& sounds);
};

}  // namespace content
