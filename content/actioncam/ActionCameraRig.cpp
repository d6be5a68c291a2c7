#include "content/actioncam/ActionCameraRig.h"

#include "content/actioncam/ActionCameraSwitch.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/components/Light.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/weapon/actioncam/AP_BulletFollowPreset.h"
#include "game/weapon/actioncam/AP_FastHit.h"
#include "game/weapon/actioncam/AP_HitSlowPreset.h"
#include "game/weapon/actioncam/AP_SlowHitPreset.h"
#include "game/weapon/actioncam/AP_Slowmotion.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"
#include "game/weapon/actioncam/HowTo.h"

namespace content {
namespace {

template <class Preset>
AS_ActionPreset& AddPreset(engine::GameObject& rig, const char* name) {
    // One object per preset: its name is what the how-to line shows.
    engine::GameObject& go = rig.scene().Create(name);
    go.transform().SetParent(&rig.transform(), false);
    return go.AddComponent<Preset>();
}

}  // namespace

AS_ActionCamera& ActionCameraRig::Create(engine::Scene& scene, const engine::Camera& view) {
    engine::World::BuildScope build(scene.world());
    engine::GameObject& rig = scene.Create("ActionCamera");
    const engine::Transform& eye = view.transform();
    rig.transform().SetPositionAndRotation(eye.position(), eye.rotation());

    auto& camera = rig.AddComponent<engine::Camera>();
    camera.fieldOfView = view.fieldOfView;
    camera.nearClipPlane = 0.05f;  // it rides a few metres from a bullet of 4 cm
    camera.farClipPlane = view.farClipPlane;
    camera.cullingMask = view.cullingMask;
    camera.clearFlags = view.clearFlags;
    camera.depth = view.depth;
    // The shot is filmed in the shadows around the hunter's stand: following the
    // bullet with the sun's map would draw the whole land into it again every frame.
    camera.movesShadows = false;
    camera.SetEnabled(false);
    rig.AddComponent<engine::AudioListener>().SetEnabled(false);

    engine::GameObject& lamp = scene.Create("ActionLight");
    lamp.transform().SetParent(&rig.transform(), false);
    auto& light = lamp.AddComponent<engine::Light>();
    light.type = engine::LightType::Spot;
    // A soft key light from the camera: the bullet and the animal's near side stay
    // lit however the sun falls on them.
    light.color = engine::Color::Hex(0xFFF4E0);
    light.intensity = 1.2f;
    light.range = 40.0f;
    light.spotAngle = 45.0f;
    light.SetEnabled(false);

    auto& action = rig.AddComponent<AS_ActionCamera>();
    action.ActionPresets = {
        &AddPreset<AP_BulletFollowPreset>(rig, "bullet follow"),
        &AddPreset<AP_FastHit>(rig, "fast hit"),
        &AddPreset<AP_HitSlowPreset>(rig, "hit in slow motion"),
        &AddPreset<AP_SlowHitPreset>(rig, "slower hit"),
        &AddPreset<AP_Slowmotion>(rig, "slow motion in the scope"),
    };
    action.RandomIndex = true;
    action.IgnoreCameraLayer = Layers::Weapon;
    action.SpotLight = &light;
    // The pause and the level's own time changes are kept by the camera itself.
    action.HaveAnotherTimeSytem = false;

    rig.AddComponent<HowTo>().ActionCamera = &action;

    // Built whatever the setting says, so the player can switch it on mid-level.
    rig.SetActive(Enabled());
    scene.Create("ActionCameraSwitch").AddComponent<ActionCameraSwitch>().camera = &action;
    return action;
}

bool ActionCameraRig::Enabled() {
    return engine::Engine::Current().config().GetBool("actionCamera.enabled", true);
}

}  // namespace content
