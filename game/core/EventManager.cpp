/*
 * Claims the shared hub on Awake and keeps its object alive across scene loads.
 */
#include "game/core/EventManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void EventManager::Awake() {
    if (Instance) {
        engine::Destroy(*this);
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}
