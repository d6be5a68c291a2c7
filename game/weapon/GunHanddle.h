// GunHanddle: the player's weapon rig. Holds the guns, activates the one chosen in
// the main menu and passes the player's commands to the current gun.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/components/Camera.h"
#include "game/weapon/Gun.h"

class GunHanddle : public engine::Component {
public:
    engine::Ref<engine::Camera> FPScamera;  // the view camera; every gun's NormalCamera
    // The weapons; when empty at start, every Gun below the rig in hierarchy order.
    std::vector<engine::Ref<Gun>> Guns;
    int GunIndex = 0;
    engine::Ref<Gun> CurrentGun;

    void Start() override;

    // --- Commands (each does nothing without a current gun) ---
    void Shoot();
    void Zoom();
    void ZoomToggle();
    void HideZoomer();
    void ZoomAdjust(int delta);
    void Reload();
    void OffsetAdjust(const engine::Vector2& delta);
    // Activates gun `index`; out of range leaves every gun inactive and the current
    // gun as it was. Does nothing while the view camera is disabled.
    void SwitchGun(int index);
    // The next gun, wrapping to the first after the last.
    void SwitchGun();
    // Holding the breath (0) steadies the scope's sway.
    void HoldBreath(int noiseMult);
    void Hide(engine::GameObject& /*target*/, bool /*hide*/) {}
};
