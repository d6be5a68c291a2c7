/*
 * Hangs a second camera and a rig with two rifles under the player's eye camera and returns
 * pointers to what it made. The new objects go into the eye's scene and on the weapon layer, so
 * they follow the view and the weapon camera picks them up. Rifles::MakeRifle builds each rifle
 * from its traits. The scope overlay and the link to the look controller are optional, so their
 * pointers in the rig can stay null.
 */
#include "content/weapon/PlayerWeapons.h"

#include "content/weapon/RifleTraits.h"
#include "content/weapon/Rifles.h"
#include "content/weapon/WeaponTextures.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/WeaponZoom.h"
#include "game/weapon/look/FPSController.h"

namespace content {

PlayerWeaponsRig AddPlayerWeapons(engine::GameObject& player, engine::Camera& view,
                                  const GameSounds& sounds, PlayerWeaponsOptions options) {
    // Fields first, then the components wake, as in a scene load.
    engine::World::BuildScope build(player.world());
    engine::GameObject& eye = view.gameObject();
    PlayerWeaponsRig rig;

    engine::GameObject& gunView = eye.scene().Create("WeaponCamera");
    gunView.SetLayer(Layers::Weapon);
    gunView.transform().SetParent(&eye.transform(), false);
    auto& camera = gunView.AddComponent<engine::Camera>();
    camera.fieldOfView = 50.0f;
    camera.nearClipPlane = 0.01f;
    // The range has to hold the whole rifle. The long-range one rests 0.76 m ahead, and its muzzle
    // lies 0.13 + 0.78 + 0.07 m beyond that, at 1.74 m.
    camera.farClipPlane = 5.0f;
    camera.depth = view.depth + 1.0f;
    camera.cullingMask = Layers::Mask(Layers::Weapon);
    camera.clearFlags = engine::CameraClearFlags::DepthOnly;
    rig.weaponCamera = &camera;

    engine::GameObject& holderObject = eye.scene().Create("WeaponRig");
    holderObject.SetLayer(Layers::Weapon);
    holderObject.transform().SetParent(&eye.transform(), false);
    auto& holder = holderObject.AddComponent<GunHanddle>();
    holder.FPScamera = &view;
    rig.holder = &holder;
    // Menu order: 0 the hunting rifle, 1 the long-range rifle.
    rig.huntingRifle = &Rifles::MakeRifle(holderObject, HuntingRifleTraits(), sounds);
    rig.longRangeRifle = &Rifles::MakeRifle(holderObject, LongRangeRifleTraits(), sounds);
    holder.Guns = {rig.huntingRifle, rig.longRangeRifle};

    if (options.scopeOverlay) {
        auto& zoom = holderObject.AddComponent<WeaponZoom>();
        zoom.FPSCamera = &view;
        zoom.CrosshairZoom = WeaponTextures::Scope();
        rig.scope = &zoom;
    }

    if (auto* look = player.GetComponentInChildren<FPSController>(true)) {
        look->GunView = &camera;
        rig.look = look;
    }
    return rig;
}

// An acceleration, so drift grows with the square of the flight time: 0.5 s to 400 m gives 0.75 m.
// A faster bullet drifts less; at 900 m/s, 200 m takes 0.22 s and costs about 0.15 m.
engine::Vector3 LevelWind() {
    // Bullet drift is half the acceleration times the flight time squared: 0.25 s to
    // 200 m gives 0.19 m, about the width of a head.
    return {6.0f, 0.0f, 0.0f};
}

}  // namespace content
