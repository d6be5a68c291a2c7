#include "game/level/RagdollRest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

void RagdollRest::Start() {
    for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(false))
        bodies_.emplace_back(body);
    movingSince_ = engine::Time::time();
}

void RagdollRest::FixedUpdate() {
    bool awake = false;
    engine::Vector3 momentum(0.0f);
    float mass = 0.0f;
    for (const engine::Ref<engine::Rigidbody>& ref : bodies_) {
        const engine::Rigidbody* body = ref.Get();
        if (!body) continue;
        awake = awake || !body->IsSleeping();
        momentum += body->velocity() * body->mass();
        mass += body->mass();
    }
    const double now = engine::Time::time();
    if (!awake) {
        movingSince_ = slowSince_ = creepingSince_ = -1.0;
        return;
    }
    // Woken again (a shot pushed it, another corpse fell on it): it moves for a while
    // before it rests again.
    if (movingSince_ < 0.0) movingSince_ = now;
    // The centre of mass, not each limb: limbs twitch long after the body lies still.
    const float speed = mass > 0.0f ? engine::math::Magnitude(momentum / mass) : 0.0f;
    const double lain = now - movingSince_;
    auto heldSince = [now](double& since, bool slow) {
        if (!slow)
            since = -1.0;
        else if (since < 0.0)
            since = now;
        return since;
    };
    const double slow = heldSince(slowSince_, speed <= restSpeed);
    const double creeping = heldSince(creepingSince_, speed <= creepSpeed);
    const bool rests = (lain >= restAfter && slow >= 0.0 && now - slow >= slowFor) ||
                       (lain >= restBy && creeping >= 0.0 && now - creeping >= slowFor);
    if (!rests) return;
    for (const engine::Ref<engine::Rigidbody>& ref : bodies_)
        if (engine::Rigidbody* body = ref.Get()) body->Sleep();
}
