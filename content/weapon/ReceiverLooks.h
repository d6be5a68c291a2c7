// ReceiverLooks: what a hit looks and sounds like on flesh and on plain ground, set on
// the hit receivers of the animal and scenery templates.
#pragma once

#include "content/sound/GameSounds.h"
#include "engine/core/Template.h"

class AS_BulletHiter;

namespace content {

class ReceiverLooks {
public:
    // Hit_Body and Hit_Head: a spray from the wound, blood left along the shot, HitFlesh.
    // `spray` is the animal's own (ImpactEffects::BloodSpray for its length); unset,
    // the one of a 2 m animal.
    static void Flesh(AS_BulletHiter& receiver, const GameSounds& sounds,
                      const engine::Template* spray = nullptr);
    // Hit_Normal on rock and wood: grit left behind, HitGround.
    static void Ground(AS_BulletHiter& receiver, const GameSounds& sounds);
};

}  // namespace content
