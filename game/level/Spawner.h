// Spawner: a terrain spawner that keeps up to enemyCount copies of its template in the
// scene, dropping each on the ground at a random spot around itself.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

class Spawner : public engine::Component {
public:
    engine::Template Objectman;
    float timeSpawn = 3.0f;  // seconds between copies
    int32_t enemyCount = 0;  // copies kept in the scene
    int32_t radiun = 0;      // copies land within this many units on x and z

    void Start() override;
    void Update() override;

private:
    int CountTagged() const;
    void SpawnOne();

    float timetemp = 0.0f;
    // The template's tag, known once the first copy exists (a recipe has no tag of
    // its own); until then no copy of it is counted.
    std::string objectTag_;
};
