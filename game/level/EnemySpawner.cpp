/*
 * Paces random picks of a template index while the area is active. Each active frame counts the
 * live entries of spawnList; below MaxObject and once TimeSpawn has passed, the timer restarts and
 * a new index is drawn.
 */
#include "game/level/EnemySpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void EnemySpawner::Start() {
    indexSpawn = engine::Random::Range(0, static_cast<int>(Objectman.size()));
    timetemp = static_cast<float>(engine::Time::time());
}

void EnemySpawner::Update() {
    // With PlayerEnter off the area is active everywhere and the object walk is skipped.
    OnActive = !PlayerEnter || PlayerNear();
    if (!OnActive) return;
    ObjectsNumber = 0;
    for (const auto& spawned : spawnList)
        if (spawned) ++ObjectsNumber;
    // Also covers an empty Objectman, where no index is valid and the timer is left alone.
    const bool templateExists = indexSpawn >= 0 &&
                                indexSpawn < static_cast<int>(Objectman.size()) &&
                                static_cast<bool>(Objectman[static_cast<size_t>(indexSpawn)]);
    const float now = static_cast<float>(engine::Time::time());
    if (templateExists && ObjectsNumber < MaxObject && now > timetemp + TimeSpawn) {
        timetemp = now;
        indexSpawn = engine::Random::Range(0, static_cast<int>(Objectman.size()));
    }
}

bool EnemySpawner::PlayerNear() const {
    // A walk over the objects instead of a tag query: nothing is allocated per frame.
    const engine::Vector3 here = transform().position();
    // Used as a radius: an x scale of 20 wakes for players less than 20 units away.
    const float reach = transform().localScale().x;
    for (const auto& go : gameObject().world().objects()) {
        if (go->destroyRequested() || !go->activeInHierarchy() || !go->CompareTag(PlayerTag))
            continue;
        if (engine::math::Distance(go->transform().position(), here) < reach) return true;
    }
    return false;
}
