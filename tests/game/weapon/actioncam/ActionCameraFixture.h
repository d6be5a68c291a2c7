// ActionCameraTest: a real range with the player's cameras and ears, and the action
// camera built with one preset, for the action camera's tests.
#pragma once

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/render/components/Camera.h"
#include "game/level/UIEvents.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"
#include "tests/support/BulletFixture.h"

namespace weapontest {

class ActionCameraTest : public BulletRange {
protected:
    engine::Camera* eye = nullptr;  // the player's view, with the scene's ears
    engine::AudioListener* ears = nullptr;
    engine::Camera* gunView = nullptr;  // a second camera of the player, also on
    engine::Camera* spare = nullptr;    // a camera that was off before the shot
    AS_ActionCamera* cam = nullptr;
    engine::Camera* own = nullptr;  // the action camera's own camera

    void SetUp() override {
        BulletRange::SetUp();
        eng.Add(std::make_unique<engine::AudioSystem>(
            eng, engine::AudioSystem::Options{engine::AudioSystem::Backend::Null}));
        engine::GameObject& eyeObject = scene().Create("Eye");
        eyeObject.SetTag("MainCamera");
        eye = &eyeObject.AddComponent<engine::Camera>();
        ears = &eyeObject.AddComponent<engine::AudioListener>();
        gunView = &scene().Create("GunView").AddComponent<engine::Camera>();
        spare = &scene().Create("Spare").AddComponent<engine::Camera>();
        spare->SetEnabled(false);
    }

public:
    // The action camera as a scene carries it: its camera and ears off until a shot.
    template <class Preset>
    AS_ActionCamera& Build(engine::Scene& where) {
        engine::World::BuildScope build(eng.world());
        engine::GameObject& go = where.Create("ActionCamera");
        own = &go.AddComponent<engine::Camera>();
        own->SetEnabled(false);
        go.AddComponent<engine::AudioListener>().SetEnabled(false);
        auto& preset = go.AddComponent<Preset>();
        cam = &go.AddComponent<AS_ActionCamera>();
        cam->ActionPresets = {&preset};
        return *cam;
    }
    template <class Preset>
    AS_ActionCamera& Rig() {
        Build<Preset>(scene());
        Frames(1);
        return *cam;
    }

protected:
    // The level's pause as the HUD holds it and lets it go.
    void Pause(bool paused) {
        if (!hud) hud = &scene().Create("HUD").AddComponent<UIEvents>();
        paused ? hud->Pause() : hud->Resume();
    }
    engine::Ref<UIEvents> hud;

    bool ViewTaken() const { return !eye->enabled() && !ears->enabled() && own->enabled(); }
    bool ViewNormal() const {
        return eye->enabled() && ears->enabled() && gunView->enabled() && !spare->enabled() &&
               !own->enabled() && !cam->cameraTemp;
    }
};

}  // namespace weapontest
