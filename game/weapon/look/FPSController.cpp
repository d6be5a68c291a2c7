/*
 * Turns look input into the rig's rotation and walk input into the motor's direction. Aim only
 * stores the input; Update adds it to a target yaw and pitch, eases the current angles after them
 * and rebuilds the rotation from the one saved in Start. FixedUpdate separately moves the view
 * camera around its own saved pose, with a bob chosen by the rig's speed. Move, Jump and Boost
 * pass through to the motor and do nothing without one.
 */
#include "game/weapon/look/FPSController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/PlayerSettings.h"
#include "game/weapon/look/CharacterMotor.h"

namespace math = engine::math;
using engine::Vector3;

engine::GameObject& FPSController::Turned() const {
    return FPSmain ? *FPSmain : gameObject();
}

void FPSController::Start() {
    if (!FPSCamera) FPSCamera = GetComponentInChildren<engine::Camera>();
    if (FPSCamera) {
        localCameraPositionTemp = FPSCamera->transform().localPosition();
        localCameraRotationTemp = FPSCamera->transform().localRotation();
    }
    if (!motor) motor = GetComponent<CharacterMotor>();
    // The look owns the rig's rotation; physics must not tip it over.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetFreezeRotation(true);
    originalRotation = Turned().transform().localRotation();
    // The unscaled values must be saved before ApplyLookSettings first overwrites the
    // sensitivities.
    baseSensitivityX = sensitivityX;
    baseSensitivityY = sensitivityY;
    started_ = true;
    ApplyLookSettings();
    PlayerSettings::Changed().AddListener(this, [this] { ApplyLookSettings(); });
}

// Scales from the saved base each time, so repeated settings changes don't compound: base 15 at
// scale 2 gives 30, or -30 on the pitch when inverted.
void FPSController::ApplyLookSettings() {
    const engine::Config& config = engine::Engine::Current().config();
    const float scale = config.GetFloat("look.sensitivity", 1.0f);
    const bool invert = config.GetBool("look.invertY", false);
    // Written into the sensitivities themselves, so whatever reads them (the marksman's
    // aim) turns the view exactly as the player's input does.
    sensitivityX = baseSensitivityX * scale;
    sensitivityY = baseSensitivityY * scale * (invert ? -1.0f : 1.0f);
}

void FPSController::Update() {
    const float timeScale = engine::Time::timeScale();
    // The run factor sinks back to 1 unless Boost sets it again: left alone, 1.7 falls to about
    // 1.26 in a second.
    if (motor) motor->boostMults += (1.0f - motor->boostMults) * engine::Time::deltaTime();
    stunY += (0.0f - stunY) / 20.0f;

    if (Noise) {
        const float t = static_cast<float>(engine::Time::time());
        const float r1 = static_cast<float>(engine::Random::Range(-10, 10));
        const float r2 = static_cast<float>(engine::Random::Range(-10, 10));
        // The sway drifts 1/100 of the way per frame to a random target, which with noiseX at 0.1
        // stays within 0.2 either way. At time scale 0 it holds its value.
        noisedeltaX += timeScale * (noiseX * std::cos(t) * r1 / 5.0f - noisedeltaX) / 100.0f;
        noisedeltaY += timeScale * (noiseY * std::sin(t) * r2 / 5.0f - noisedeltaY) / 100.0f;
    } else {
        noisedeltaX = 0.0f;
        noisedeltaY = 0.0f;
    }

    // Targets take the input even while paused; the view follows only as time runs.
    rotationXtemp +=
        mouseDirection.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal;
    rotationYtemp +=
        mouseDirection.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal;
    // A delay of zero or less counts as 1, which avoids the division by zero and closes the whole
    // gap in one frame at time scale 1. With a delay of 3 and a target of 30, the view goes 0, 10,
    // 16.7.
    const float delay = delayMouse > 0.0f ? delayMouse : 1.0f;
    rotationX += (rotationXtemp - rotationX) / delay * timeScale;
    rotationY += (rotationYtemp - rotationY) / delay * timeScale;

    // Angle and target restart together; a target left near 360 would send the view round another
    // full turn.
    if (rotationX >= 360.0f || rotationX <= -360.0f) {
        rotationX = 0.0f;
        rotationXtemp = 0.0f;
    }
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    // The target is limited as well, so input pushed past the pitch limit isn't stored up and
    // turning back responds at once.
    rotationYtemp = ClampAngle(rotationYtemp, minimumY, maximumY);

    const engine::Quaternion yaw = math::AngleAxis(rotationX, math::kUp);
    // Recoil is added after the clamp, so a kick can pass the pitch limit and leaves the stored
    // look angle untouched.
    const engine::Quaternion pitch = math::AngleAxis(rotationY + stunY, Vector3(-1.0f, 0.0f, 0.0f));
    // Yaw stands before pitch in the product so that pitch tips about the already turned sideways
    // axis, which keeps the view from rolling.
    Turned().transform().SetLocalRotation(originalRotation * yaw * pitch);

    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10.0f;
}

void FPSController::FixedUpdate() {
    if (!FPSCamera) return;
    const float dt = engine::Time::deltaTime();
    const float time = static_cast<float>(engine::Time::time());

    float speed = 0.0f;
    engine::CharacterController* cc = motor ? motor->controller() : nullptr;
    if (!cc) cc = GetComponent<engine::CharacterController>();
    // The bands below compare half the real speed: walking at 5 m/s gives 2.5 and the slower bob,
    // and the faster one starts above 6 m/s.
    if (cc) speed = math::Magnitude(cc->velocity()) * 0.5f;
    // At frequency 0 the sine is 0 and the cosine 1, so a standing rig has no bob, just a steady
    // offset of 0.3 upwards.
    float frequency = 0.0f;
    float amplitude = 1.0f;
    if (speed > 3.0f) {
        frequency = 1.8f;
        amplitude = 2.0f;
    } else if (speed > 1.0f) {
        frequency = 1.0f;
        amplitude = 1.0f;
    }

    const float k = math::Clamp01(3.0f * dt);
    // The tilt fades out by itself, so a caller that wants it to last must keep setting it.
    localCameraRotationOffset = math::Lerp(localCameraRotationOffset, Vector3(0.0f), k);
    engine::Transform& cam = FPSCamera->transform();
    // The vertical part runs at twice the sideways rate, giving two rises and falls for each sway
    // from side to side.
    const Vector3 bob(std::sin(5.0f * time * frequency) * 0.2f * amplitude,
                      std::cos(10.0f * time * frequency) * 0.3f * amplitude, 0.0f);
    cam.SetLocalPosition(math::Lerp(cam.localPosition(), localCameraPositionTemp + bob, k));
    const engine::Quaternion tilted =
        math::Euler(math::EulerAngles(localCameraRotationTemp) + localCameraRotationOffset);
    cam.SetLocalRotation(math::Lerp(cam.localRotation(), tilted, 3.0f * dt));
}

void FPSController::Move(const Vector3& dir) {
    direction = dir;
    Vector3 input = dir;
    const float length = math::Magnitude(input);
    // Near-zero input skips the division by its length. Otherwise half a push gives a quarter of
    // the input, and lengths above 1 count as 1.
    if (length * length >= 1e-10f) {
        // Squaring the length gives finer control near the stick's centre.
        const float scaled = std::min(length, 1.0f);
        input = input / length * (scaled * scaled);
    }
    // Only the yaw is used, so looking up or down doesn't tilt the walk direction or shorten it
    // along the ground.
    const float yaw = Turned().transform().eulerAngles().y;
    if (motor) motor->inputMoveDirection = math::AngleAxis(yaw, math::kUp) * input;
}

void FPSController::Jump(bool jump) {
    if (motor) motor->inputJump = jump;
}

void FPSController::Boost(float mult) {
    if (motor) motor->boostMults = mult;
}

void FPSController::HideGun(bool visible) {
    // The flag goes straight to the camera's enabled state: true shows the weapon, false hides it.
    if (GunView) GunView->SetEnabled(visible);
}

// One turn at most is taken off or added, so 370 becomes 10, while 730 becomes 370 and is then cut
// to `max`. Exactly 360 or -360 is not wrapped.
float FPSController::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return math::Clamp(angle, min, max);
}
