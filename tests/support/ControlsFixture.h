// A standing player rig on a flat floor: capsule, motor, look and view camera, a
// real physics world and scripted input, stepped one physics step per frame.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/components/Camera.h"
#include "game/weapon/look/CharacterMotor.h"
#include "game/weapon/look/FPSController.h"
#include "game/weapon/look/MouseLock.h"

namespace controlstest {

using engine::Vector2;
using engine::Vector3;

// Writes the name of every message its object receives.
class MessageLog : public engine::Component {
public:
    std::vector<std::string> names;
    // Ignores the argument, so the log holds only names in arrival order; a repeated message gives
    // a repeated entry.
    bool OnMessage(std::string_view name, const std::any& /*arg*/) override {
        names.emplace_back(name);
        return true;
    }
    int Count(std::string_view name) const {
        int n = 0;
        // Exact, case-sensitive match; the comparison binds before the conditional, so each equal
        // name adds one.
        for (const auto& s : names) n += s == name ? 1 : 0;
        return n;
    }
};

class ControlsTest : public ::testing::Test {
protected:
    static constexpr double kStep = 0.02;  // one physics step per frame

    ControlsTest() {
        engine::Screen::SetSize(800, 600);
        // The lock is set through the class, not an object, so a test that leaves the mouse locked
        // would pass that on to the next one.
        MouseLock::MouseLocked(false);
    }
    // Runs before the members are destroyed, so the engine still exists when the lock is released.
    ~ControlsTest() override { MouseLock::MouseLocked(false); }

    // Must stay declared before the three members below: they are initialised from it in
    // declaration order, and the script is destroyed before the engine.
    engine::Engine eng;
    engine::PhysicsWorld& physics = eng.Get<engine::PhysicsWorld>();
    engine::InputSubsystem& input = eng.Get<engine::InputSubsystem>();
    engine::ScriptedInput script{input};

    engine::Scene& scene() { return eng.scenes().activeScene(); }
    void Frames(int n = 1, double dt = kStep) {
        // With the default step, 50 frames advance the engine by one second.
        for (int i = 0; i < n; ++i) eng.Frame(dt);
    }

    // A floor whose top face is at y = 0, `half` metres either way.
    engine::GameObject& Floor(float half = 50.0f, const Vector3& centre = {0.0f, 0.0f, 0.0f}) {
        engine::GameObject& go = scene().Create("Floor");
        // The box is 1 high, so lowering its centre by 0.5 puts the top face at the height of
        // `centre`; by default it spans y = -1 to 0.
        go.transform().SetPosition(centre + Vector3(0.0f, -0.5f, 0.0f));
        // The size is the full extent, hence the doubling: a half of 50 gives a floor 100 by 100.
        go.AddComponent<engine::BoxCollider>(
            engine::BoxCollider::Def{.size = {half * 2.0f, 1.0f, half * 2.0f}});
        engine::Physics::SyncTransforms();
        return go;
    }

    // Pointers into scene objects that the rig does not own; they are good only while those
    // objects live. `look` stays null when the rig is made without it.
    struct Rig {
        engine::GameObject* root = nullptr;
        engine::CharacterController* controller = nullptr;
        CharacterMotor* motor = nullptr;
        FPSController* look = nullptr;
        engine::Camera* camera = nullptr;
        MessageLog* messages = nullptr;
    };

    // The player rig as the hunting scene builds it, standing at `position`.
    Rig MakeRig(const Vector3& position = {0.0f, 0.1f, 0.0f}, bool withLook = true) {
        Rig rig;
        engine::GameObject& root = scene().Create("Player");
        root.SetTag("Player");
        root.transform().SetPosition(position);
        engine::CharacterController::Def def;
        // Half the height, so the capsule's lowest point is at the root's origin; the default
        // position therefore starts the feet 0.1 above the floor.
        def.center = {0.0f, 1.0f, 0.0f};
        def.radius = 0.4f;
        def.height = 2.0f;
        rig.controller = &root.AddComponent<engine::CharacterController>(def);
        rig.motor = &root.AddComponent<CharacterMotor>();
        rig.messages = &root.AddComponent<MessageLog>();
        engine::GameObject& eye = scene().Create("Eye");
        eye.transform().SetParent(&root.transform(), false);
        // Measured from the feet: with the root at y = 0.1 the camera is at 1.7.
        eye.transform().SetLocalPosition({0.0f, 1.6f, 0.0f});
        rig.camera = &eye.AddComponent<engine::Camera>();
        // Added once the motor and the camera child are in place, so it joins a complete rig.
        if (withLook) rig.look = &root.AddComponent<FPSController>();
        rig.root = &root;
        return rig;
    }
};

}  // namespace controlstest
