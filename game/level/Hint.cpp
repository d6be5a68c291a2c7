#include "game/level/Hint.h"

#include "game/core/EventManager.h"
#include "game/core/PhysicsLayersAndTags.h"

void Hint::OnEnable() {
    pig = engine::GameObject::FindWithTag(Tags::Enemy);
    StartRoutine(HideLater());
    // Every activation adds one more; they all do the same, and they go with the arrow.
    if (EventManager::Instance)
        EventManager::Instance->onGameCompleted.AddListener(
            this, [this] { gameObject().SetActive(false); });
}

void Hint::Update() {
    // A killed animal stays in the scene, switched off, for a moment before it goes;
    // pointing at it would send the player to an empty spot.
    if (!pig || !pig->activeInHierarchy()) {
        gameObject().SetActive(false);
        return;
    }
    transform().LookAt(pig->transform());
}

engine::Routine Hint::HideLater() {
    co_await engine::WaitForSeconds{kShowFor};
    gameObject().SetActive(false);
}
