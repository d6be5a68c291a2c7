/*
 * Hands every rigidbody the child search finds the same startingVelocity, once, at Start.
 */
#include "game/level/RagdollForce.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

void RagdollForce::Start() {
    for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(false))
        body->SetVelocity(startingVelocity);
}
