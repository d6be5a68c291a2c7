/*
 * Fills in the effect and sound fields of a hit receiver; when the registry has no clip, the
 * receiver's Sounds stay as they were.
 */
#include "content/weapon/ReceiverLooks.h"

#include "content/effects/ImpactEffects.h"
#include "game/weapon/AS_BulletHiter.h"

namespace content {

void ReceiverLooks::Flesh(AS_BulletHiter& receiver, const GameSounds& sounds,
                          const engine::Template* spray) {
    receiver.ParticleHit = spray ? *spray : ImpactEffects::BloodSpray();
    receiver.ParticleLifeTime = 2.0f;
    receiver.DecayFX = ImpactEffects::BloodBurst();
    if (auto clip = sounds.Get("HitFlesh")) receiver.Sounds = {clip};
}

// ParticleHit is left alone here; the bullet carries a dust puff of its own from
// Rifles::BulletTemplate.
void ReceiverLooks::Ground(AS_BulletHiter& receiver, const GameSounds& sounds) {
    receiver.DecayFX = ImpactEffects::GroundDecay();
    receiver.DecayDuration = 3.0f;
    if (auto clip = sounds.Get("HitGround")) receiver.Sounds = {clip};
}

}  // namespace content
