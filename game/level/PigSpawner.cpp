#include "game/level/PigSpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/util/Log.h"
#include "game/level/Enemy.h"
#include "game/menu/MainMenu.h"

void PigSpawner::Awake() {
    Instance = this;
    const int level = MainMenu::SelectedLevel;
    if (level < 0 || level >= static_cast<int>(Animals.size())) {
        // An empty template makes no animals, so the level simply has none.
        engine::Log::Error(
            "PigSpawner: no animal template for level {} ({} in Animals); give the hunting "
            "scene's spawner one template per level of the menu",
            level, Animals.size());
        Animal = {};
        return;
    }
    Animal = Animals[static_cast<size_t>(level)];
}

Enemy* PigSpawner::spawn(const engine::Template& tmpl) {
    if (!tmpl) {
        engine::Log::Error("PigSpawner: asked to spawn from an empty template; nothing spawned");
        return nullptr;
    }
    // One coordinate of a point in the unit sphere, used for both axes: the
    // animals line up on the diagonal, denser near the middle of it.
    const float r = engine::Random::insideUnitSphere().x;
    float y = 0.0f;
    if (player)
        y = player->transform().localPosition().y;
    else
        engine::Log::Error("PigSpawner: no player set; animals drop from height 10");
    const engine::Vector3 at(100.0f * r, y + 10.0f, 100.0f * r);
    // The copy keeps its template's rotation (an animal authored facing a way
    // lands facing that way).
    engine::GameObject& copy = engine::Instantiate(tmpl, at);
    Enemy* enemy = copy.GetComponent<Enemy>();
    if (!enemy)
        engine::Log::Error("PigSpawner: template '{}' has no Enemy on its root", tmpl.name());
    return enemy;
}

Enemy* PigSpawner::SpawnFullBodyPig() {
    return spawn(Animal);
}
