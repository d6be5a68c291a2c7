// PigSpawner: creates the animals of the level in play for the level flow. They
// appear on the diagonal x = z through the scene origin, 10 units above the
// player's height, and fall to the ground under their own gravity.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

class Enemy;
class LevelManager;

class PigSpawner : public engine::Component {
public:
    // The spawner of the current hunting scene (the last one created).
    static inline engine::Ref<PigSpawner> Instance;

    std::vector<engine::Template> Animals;  // one animal template per level number
    engine::Ref<engine::GameObject> player;

    // Picks the template of MainMenu::SelectedLevel.
    void Awake() override;

    // One animal from `tmpl`; its Enemy, or null when the template makes none.
    // The pointer is the new animal's component and lives as long as the animal.
    Enemy* spawn(const engine::Template& tmpl);
    Enemy* SpawnFullBodyPig();

private:
    friend class LevelManager;

    engine::Template Animal;  // the animal template of the level in play
};
