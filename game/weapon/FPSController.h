// FPSController: the player's look controller. This holds what the rifle drives
// (recoil, camera tilt, aim sway, look sensitivity, breath, the weapon view);
// turning the rig from the look input builds on these fields.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

class FPSController : public engine::Component {
public:
    // --- Editor values ---
    engine::Vector2 mouseDirection{0.0f};     // look input of the current frame
    engine::Ref<engine::Camera> FPSCamera;    // the view camera; the first below the rig if unset
    engine::Ref<engine::GameObject> FPSmain;  // object turned by the look; this one if unset
    engine::Ref<engine::Camera> GunView;      // separate camera that draws the weapon
    float sensitivityX = 15.0f;               // degrees per unit of look input
    float sensitivityY = 15.0f;
    float sensitivityXMult = 1.0f;  // written by the gun: slower while zoomed
    float sensitivityYMult = 1.0f;
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    float minimumY = -60.0f;
    float maximumY = 60.0f;
    float delayMouse = 3.0f;
    float noiseX = 0.1f;
    float noiseY = 0.1f;
    bool Noise = false;  // aim sway on; the gun sets it while zoomed

    // --- Written by the gun ---
    float stunY = 0.0f;                  // recoil pitch, degrees
    float breathHolderValtarget = 1.0f;  // 0 holds the breath (no sway)
    float breathHolderVal = 1.0f;
    engine::Vector3 localCameraRotationOffset{0.0f};  // camera tilt, Euler degrees

    void Start() override;

    void Aim(const engine::Vector2& direction) { mouseDirection = direction; }
    void Holdbreath(float value) { breathHolderValtarget = value; }
    void Stun(float value) { stunY = value; }
    void CameraForceRotation(const engine::Vector3& angles) { localCameraRotationOffset = angles; }
    // Shows or hides the separate view that draws the weapon.
    void HideGun(bool visible);

    static float ClampAngle(float angle, float min, float max);
};
