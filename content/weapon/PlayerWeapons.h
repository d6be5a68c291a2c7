// PlayerWeapons: equips the player's view with the weapon camera, the weapon rig
// (GunHanddle) and both rifles, plus the scope picture for the zoomed view.
#pragma once

#include "content/sound/GameSounds.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/components/Camera.h"

class FPSController;
class Gun;
class GunHanddle;
class WeaponZoom;

namespace content {

struct PlayerWeaponsOptions {
    // Draw the scope picture while zoomed (turn it off when the HUD draws its own).
    bool scopeOverlay = true;
};

struct PlayerWeaponsRig {
    GunHanddle* holder = nullptr;
    engine::Camera* weaponCamera = nullptr;
    Gun* huntingRifle = nullptr;    // Guns[0]: MainMenu::SelectedWeapon 0
    Gun* longRangeRifle = nullptr;  // Guns[1]
    WeaponZoom* scope = nullptr;    // null without the scope overlay
    FPSController* look = nullptr;  // the player's look controller, when it has one
};

// Adds everything below `view` (the player's eye camera, a child of `player`). The
// rifles are drawn by a second camera on the weapon layer, one depth higher and
// clearing depth only, so they never clip into scenery; the eye camera should leave
// the weapon layer out of its culling mask. An FPSController on the player is given
// the weapon camera to hide while zoomed. Safe to call inside or outside a build.
PlayerWeaponsRig AddPlayerWeapons(engine::GameObject& player, engine::Camera& view,
                                  const GameSounds& sounds, PlayerWeaponsOptions options = {});

// The level's wind as the bullets feel it (m/s^2): a light, steady crosswind that
// moves a bullet about 0.2 m at 200 m and 0.8 m at 400 m.
engine::Vector3 LevelWind();

}  // namespace content
