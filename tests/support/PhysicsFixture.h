// A fresh engine per test and helpers that build tiny physics scenes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace physicstest {

using engine::Vector3;

// Builds tiny scenes in the engine's active scene and advances them by whole fixed steps, so a
// test places its objects, calls Steps and then reads the outcome. Floor is built through Box, and
// Box through Object; a ContactRecorder added to an object keeps the enter callbacks that arrive
// meanwhile.
class PhysicsTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Scene& scene() { return eng.scenes().activeScene(); }
    engine::PhysicsWorld& world() { return eng.Get<engine::PhysicsWorld>(); }

    engine::GameObject& Object(const std::string& name, const Vector3& pos) {
        engine::GameObject& go = scene().Create(name);
        go.transform().SetPosition(pos);
        return go;
    }
    engine::BoxCollider& Box(const std::string& name, const Vector3& pos, const Vector3& size) {
        // Object has already set the position, so the collider is added to an object standing at
        // its final place.
        return Object(name, pos).AddComponent<engine::BoxCollider>(
            engine::BoxCollider::Def{.size = size});
    }
    // A flat floor whose top face is at y = 0.
    engine::BoxCollider& Floor(float halfSize = 50.0f) {
        // The box is 1 thick and centred at -0.5, so it spans y -1 to 0; halfSize 50 gives 100 by
        // 100.
        return Box("Floor", {0, -0.5f, 0}, {halfSize * 2, 1, halfSize * 2});
    }
    // Frames of one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) eng.Frame(engine::Time::fixedDeltaTime());
    }
};

// Counts the physics callbacks its object receives.
class ContactRecorder : public engine::Component {
public:
    // Names in order of arrival; an object that enters twice is listed twice.
    std::vector<std::string> triggers;
    std::vector<std::string> collisions;
    // Grows together with collisions: entry i of both comes from the same callback.
    std::vector<engine::Collision> collisionData;

    void OnTriggerEnter(engine::Collider& other) override {
        triggers.push_back(other.gameObject().name());
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        collisions.push_back(c.collider->gameObject().name());
        collisionData.push_back(c);
    }
};

}  // namespace physicstest
