/*
 * Writes a debug line with the object's name when something tagged as an enemy enters the trigger,
 * and changes no game state.
 */
#include "game/level/PlayerScript.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/util/Log.h"
#include "game/core/PhysicsLayersAndTags.h"

void PlayerScript::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(Tags::Enemy))
        engine::Log::Debug("PlayerScript: animal '{}' reached the player",
                           other.gameObject().name());
}
