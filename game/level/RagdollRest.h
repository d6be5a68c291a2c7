// RagdollRest: puts a corpse's bodies to sleep once it has lain for a while. A ragdoll
// on sloped ground never stops by itself (its round limbs roll against their joint
// limits and carry it slowly downhill), and a dozen bodies awake per corpse were most
// of a hunting frame.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

class RagdollRest : public engine::Component {
public:
    // Seconds (scaled) it moves before it may rest, and the speed of its centre of
    // mass (m/s) below which it is lying rather than falling.
    float restAfter = 1.5f;
    float restSpeed = 0.5f;
    // Later still, a corpse that only creeps (slower than creepSpeed) rests too.
    float restBy = 3.0f;
    float creepSpeed = 1.5f;
    // Seconds (scaled) the speed must stay that low. In free fall the centre of mass
    // gains 3.9 m/s in 0.4 s, so a corpse at the top of a flight or tipping over an
    // edge is never slow for that long, and never rests in mid-air.
    float slowFor = 0.4f;

    void Start() override;
    void FixedUpdate() override;

private:
    std::vector<engine::Ref<engine::Rigidbody>> bodies_;
    // When it was last seen starting to move (its birth, or a shot waking it); below 0
    // while every body sleeps.
    double movingSince_ = -1.0;
    // Since when its speed has stayed under restSpeed and under creepSpeed; below 0
    // while it is faster.
    double slowSince_ = -1.0, creepingSince_ = -1.0;
};
