// FPSController: the player's look. Turns the rig (or FPSmain) from the look
// input with smoothing, adds aim sway, held breath and recoil, and bobs and tilts
// the view camera. The rifle drives recoil, tilt, sway, sensitivity and breath
// through the public fields below.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/components/Camera.h"

class CharacterMotor;

class FPSController : public engine::Component {
public:
    // --- Editor values ---
    engine::Ref<CharacterMotor> motor;        // found on the rig at start
    engine::Vector2 mouseDirection{0.0f};     // look input of the current frame (see Aim)
    engine::Ref<engine::Camera> FPSCamera;    // the view camera; the first below the rig if unset
    engine::Ref<engine::GameObject> FPSmain;  // object turned by the look; this one if unset
    engine::Ref<engine::Camera> GunView;      // separate camera that draws the weapon
    float sensitivityX = 15.0f;               // degrees per unit of look input
    float sensitivityY = 15.0f;
    float sensitivityXMult = 1.0f;  // written by the gun: slower while zoomed
    float sensitivityYMult = 1.0f;
    float minimumX = -360.0f;  // yaw limits, degrees
    float maximumX = 360.0f;
    float minimumY = -60.0f;  // pitch limits, degrees
    float maximumY = 60.0f;
    // The view closes 1/delayMouse of the gap to its target each frame (at time scale 1).
    float delayMouse = 3.0f;
    float noiseX = 0.1f;  // aim sway strength
    float noiseY = 0.1f;
    bool Noise = false;  // aim sway on; the gun sets it while zoomed

    // --- Written by the gun ---
    float stunY = 0.0f;                               // recoil pitch, degrees; loses 1/20 per frame
    float breathHolderValtarget = 1.0f;               // 0 holds the breath (no sway)
    float breathHolderVal = 1.0f;                     // follows the target by 1/10 per frame
    engine::Vector3 localCameraRotationOffset{0.0f};  // camera tilt, Euler degrees

    // --- Lifecycle ---
    // Start reads the player's look settings ("look.sensitivity", "look.invertY") and
    // reads them again whenever the settings change.
    void Start() override;
    void Update() override;       // the look, once per frame
    void FixedUpdate() override;  // camera bob and tilt, once per physics step

    // --- Operations (what the input drivers and the marksman call) ---
    // Look input for this frame and the following ones until changed: degrees of
    // turn = direction × sensitivity × multiplier, applied through the smoothing.
    void Aim(const engine::Vector2& direction) { mouseDirection = direction; }
    // Walk input in the rig's frame (x right, z forward); turned by the view's yaw.
    void Move(const engine::Vector3& direction);
    void Jump(bool jump);
    void Boost(float mult);
    void Holdbreath(float value) { breathHolderValtarget = value; }
    void Stun(float value) { stunY = value; }
    void CameraForceRotation(const engine::Vector3& angles) { localCameraRotationOffset = angles; }
    // Shows or hides the separate view that draws the weapon.
    void HideGun(bool visible);

    // Wraps an angle beyond a full turn once, then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

    // --- State (read by the marksman and tests) ---
    // Current yaw (x) and pitch (y) of the look, degrees, without recoil.
    engine::Vector2 rotation() const { return {rotationX, rotationY}; }
    // Where the smoothing is heading.
    engine::Vector2 rotationTarget() const { return {rotationXtemp, rotationYtemp}; }
    engine::Vector2 noiseDelta() const { return {noisedeltaX, noisedeltaY}; }
    // The editor's sensitivities, before the player's scale and inversion (until
    // Start: the current ones).
    engine::Vector2 editorSensitivity() const {
        return started_ ? engine::Vector2{baseSensitivityX, baseSensitivityY}
                        : engine::Vector2{sensitivityX, sensitivityY};
    }
    const engine::Vector3& lastMoveDirection() const { return direction; }

private:
    engine::GameObject& Turned() const;
    void ApplyLookSettings();

    // The editor's sensitivities, before the player's own scale and inversion.
    float baseSensitivityX = 0.0f;
    float baseSensitivityY = 0.0f;
    bool started_ = false;

    float rotationX = 0.0f;
    float rotationY = 0.0f;
    float rotationXtemp = 0.0f;
    float rotationYtemp = 0.0f;
    engine::Quaternion originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float noisedeltaX = 0.0f;
    float noisedeltaY = 0.0f;
    engine::Vector3 direction{0.0f};
    engine::Vector3 localCameraPositionTemp{0.0f};
    engine::Quaternion localCameraRotationTemp{1.0f, 0.0f, 0.0f, 0.0f};
};
