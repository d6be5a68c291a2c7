// EnemySpawner: an area spawner. It wakes when a player comes within its x scale and
// paces its picks of a template, but it creates nothing itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/core/PhysicsLayersAndTags.h"

class EnemySpawner : public engine::Component {
public:
    std::vector<engine::Template> Objectman;
    float TimeSpawn = 3.0f;  // seconds between picks
    int32_t MaxObject = 10;
    std::string PlayerTag = Tags::Player;
    bool PlayerEnter = true;  // active only while a player is near
    bool OnActive = false;

    void Start() override;
    void Update() override;

private:
    bool PlayerNear() const;

    float timetemp = 0.0f;
    int32_t indexSpawn = 0;
    std::vector<engine::Ref<engine::GameObject>> spawnList;
    int32_t ObjectsNumber = 0;
};
