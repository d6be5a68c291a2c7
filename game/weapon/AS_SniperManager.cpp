/*
 * Publishes the environment through AS_SniperKit, where a bullet's Awake reads its wind.
 */
#include "game/weapon/AS_SniperManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/weapon/AS_SniperKit.h"

void AS_SniperManager::Awake() {
    AS_SniperKit::Environment = engine::FindObjectOfType<AS_Environment>();
}
