// A small range for bullets: a real physics world, boxes to shoot at (with or
// without a hit receiver) and a bullet template like the rifle's.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/EventManager.h"
#include "game/weapon/AS_Bullet.h"
#include "game/weapon/AS_BulletHiter.h"

namespace weapontest {

// The direction most test shots fly: straight down the world's +z.
inline const engine::Vector3 kForward{0.0f, 0.0f, 1.0f};

// Writes the name of its object into a shared log on every hit.
class RecordingReceiver : public AS_BulletHiter {
public:
    std::vector<std::string>* log = nullptr;
    void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) override {
        if (log) log->push_back(gameObject().name());
        AS_BulletHiter::OnHit(hit, bullet);
    }
};

struct BulletSetup {
    bool gravity = true;
    std::function<void(AS_Bullet&)> configure;
};

class BulletRange : public ::testing::Test {
protected:
    static constexpr double kStep = 0.02;  // one physics step per frame

    engine::Engine eng;
    engine::PhysicsWorld& physics = eng.Get<engine::PhysicsWorld>();
    std::vector<std::string> hits;  // receivers' log, in hit order
    EventManager* events = nullptr;

    void SetUp() override { events = &scene().Create("Events").AddComponent<EventManager>(); }

    engine::Scene& scene() { return eng.scenes().activeScene(); }
    void Frames(int n, double dt = kStep) {
        for (int i = 0; i < n; ++i) eng.Frame(dt);
    }

    // A static box centred at `center`, `size` metres across.
    engine::GameObject& Box(const std::string& name, const engine::Vector3& center,
                            const engine::Vector3& size = engine::Vector3(2.0f),
                            bool receiver = true, const std::string& tag = "Untagged") {
        engine::GameObject& go = scene().Create(name);
        go.transform().SetPosition(center);
        go.SetTag(tag);
        engine::BoxCollider::Def def;
        def.size = size;
        go.AddComponent<engine::BoxCollider>(def);
        if (receiver) go.AddComponent<RecordingReceiver>().log = &hits;
        engine::Physics::SyncTransforms();
        return go;
    }

    static engine::Template BulletTemplate(BulletSetup setup) {
        return engine::Template("Bullet", [setup](engine::GameObject& root) {
            engine::Rigidbody::Def body;
            body.useGravity = setup.gravity;
            root.AddComponent<engine::Rigidbody>(body);
            auto& bullet = root.AddComponent<AS_Bullet>();
            if (setup.configure) setup.configure(bullet);
        });
    }

    // Spawns a bullet as the rifle does: at the muzzle, then pointed along the aim.
    AS_Bullet& Fire(const engine::Vector3& from, const engine::Vector3& direction,
                    BulletSetup setup = {}) {
        engine::GameObject& go =
            engine::Instantiate(BulletTemplate(std::move(setup)), from, engine::math::kIdentity);
        go.transform().SetForward(engine::math::Normalize(direction));
        return *go.GetComponent<AS_Bullet>();
    }
};

}  // namespace weapontest
