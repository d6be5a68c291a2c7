// ImpactEffects: the short-lived effects of a shot: blood and dust bursts where a
// bullet strikes, the decay left behind, the muzzle's flash and the bullet's tracer.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace content {

class ImpactEffects {
public:
    // Spray back out of a wound (a flesh receiver's ParticleHit; faces the hit normal):
    // small droplets and a thin mist, sized to an animal `animalLength` metres long
    // (2 m as built) and held to a few pixels and at most a sliver of the screen
    // from the view that draws it.
    static engine::Template BloodSpray(float animalLength);
    static const engine::Template& BloodSpray();
    // Left in the animal where the bullet went in, trailing along the shot (DecayFX).
    static const engine::Template& BloodBurst();
    // The bullet's own impact on scenery: a puff of soil (faces the hit normal).
    static const engine::Template& DustPuff();
    // Chips and grit left on rock and wood (a plain receiver's DecayFX).
    static const engine::Template& GroundDecay();
    // A point light that flares and fades at the muzzle, with a few sparks.
    static const engine::Template& MuzzleFlash();
    // Gives a bullet its tracer streak (a line renderer and the Tracer that draws it).
    static void AddTracer(engine::GameObject& bullet);
};

}  // namespace content
