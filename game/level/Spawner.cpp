/*
 * Polls once per frame: Update counts the live objects carrying the template's tag and, when they
 * are too few and the wait is over, makes one copy. SpawnOne finds the ground with a downward ray
 * and stores the copy's tag, which later counts rely on.
 */
#include "game/level/Spawner.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/util/Log.h"

void Spawner::Start() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
    timetemp = static_cast<float>(engine::Time::time());
}

void Spawner::Update() {
    const float now = static_cast<float>(engine::Time::time());
    // With timeSpawn 3 and a start at 10, the first copy comes in the first frame after 13. The
    // timer restarts only on a spawn attempt, so a gap that opens after a long full spell is
    // filled at once.
    if (CountTagged() < enemyCount && now > timetemp + timeSpawn) {
        timetemp = now;
        SpawnOne();
    }
}

int Spawner::CountTagged() const {
    if (objectTag_.empty()) return 0;
    int count = 0;
    for (const auto& go : gameObject().world().objects())
        if (!go->destroyRequested() && go->activeInHierarchy() && go->CompareTag(objectTag_))
            ++count;
    return count;
}

void Spawner::SpawnOne() {
    if (!Objectman) {
        engine::Log::Error("Spawner '{}': no Objectman template set; nothing spawned",
                           gameObject().name());
        return;
    }
    const engine::Vector3 p = transform().position();
    const engine::Vector3 q(p.x + static_cast<float>(engine::Random::Range(-radiun, radiun)),
                            2.0f * p.y,
                            p.z + static_cast<float>(engine::Random::Range(-radiun, radiun)));
    const engine::Vector3 raised = q + engine::Vector3(0.0f, 100.0f, 0.0f);
    // Kept when there is no terrain or no hit: at p.y = 10 it is 2 * 10 + 100 = 120, so the copy
    // appears at 121.
    float h = raised.y;
    if (!engine::FindObjectOfType<engine::TerrainCollider>()) {
        engine::Log::Debug("Spawner '{}': no terrain in the scene", gameObject().name());
    } else {
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(raised, engine::math::kDown, hit)) h = hit.point.y;
    }
    engine::GameObject& copy = engine::Instantiate(Objectman, engine::Vector3(q.x, h + 1.0f, q.z),
                                                   engine::math::kIdentity);
    objectTag_ = copy.tag();
}
