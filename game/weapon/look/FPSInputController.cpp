#include "game/weapon/look/FPSInputController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/util/Log.h"
#include "game/core/PadBindings.h"
#include "game/level/UIEvents.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/look/FPSController.h"
#include "game/weapon/look/MouseLock.h"

using engine::Input;

void FPSInputController::Awake() {
    if (!FPSmotor) FPSmotor = GetComponent<FPSController>();
    if (!gunHanddle) gunHanddle = GetComponentInChildren<GunHanddle>(true);
    if (!FPSmotor)
        engine::Log::Error("FPSInputController on '{}': no FPSController on the object; the "
                           "driver needs the rig's look controller",
                           gameObject().name());
}

void FPSInputController::Start() {
    engine::Time::SetTargetFrameRate(60);
    MouseLock::MouseLocked(true);
}

void FPSInputController::OnDisable() {
    // A driver that stops (the marksman took over, the rig went away) gives the
    // cursor back rather than leaving it trapped.
    if (MouseLock::mouseLocked) MouseLock::MouseLocked(false);
    GiveBackSmoothing();
}

void FPSInputController::TakeSmoothing() {
    if (holdsSmoothing_ || !FPSmotor) return;
    lookSmoothing_ = FPSmotor->delayMouse;
    FPSmotor->delayMouse = mouseSmoothing;
    holdsSmoothing_ = true;
}

void FPSInputController::GiveBackSmoothing() {
    if (!holdsSmoothing_) return;
    holdsSmoothing_ = false;
    if (FPSmotor) FPSmotor->delayMouse = lookSmoothing_;
}

engine::Vector2 FPSInputController::LookInput(const engine::Vector2& counts) const {
    if (!FPSmotor) return {0.0f, 0.0f};
    const FPSController& look = *FPSmotor;
    // The rifle's own scale: its unzoomed sensitivity, and through the scope the tangent
    // of the view's half angle, which is what sets how far one degree moves the
    // reticle across the screen. The gun's own zoom multiplier (a straight line in
    // the field of view) is divided out below, so it does not count twice.
    float share = 1.0f;
    if (const Gun* gun = gunHanddle ? gunHanddle->CurrentGun.Get() : nullptr) {
        share = gun->MouseSensitive;
        if (look.FPSCamera && gun->fovTemp > 0.0f) {
            const float half = look.FPSCamera->fieldOfView * 0.5f * engine::math::kDeg2Rad;
            const float wide = gun->fovTemp * 0.5f * engine::math::kDeg2Rad;
            share *= std::tan(half) / std::tan(wide);
        }
    }
    // The look turns by input x sensitivity (the editor's, times the player's scale and
    // inversion) x the gun's multiplier; the input cancels all but the player's part.
    const engine::Vector2 editor = look.editorSensitivity();
    auto axis = [&](float count, float sensitivity, float mult) {
        const float per = sensitivity * mult;
        return per != 0.0f ? count * degreesPerCount * share / per : 0.0f;
    };
    return {axis(counts.x, editor.x, look.sensitivityXMult),
            axis(counts.y, editor.y, look.sensitivityYMult)};
}

engine::Vector2 FPSInputController::PadLookCounts(const PadBindings& pad) const {
    const engine::Vector2 stick(Input::GetPadAxis(engine::PadAxis::RightX),
                                Input::GetPadAxis(engine::PadAxis::RightY));
    // In mouse counts, so the scope's scaling and the player's sensitivity apply to the
    // stick as they do to the mouse; in real time, as the hand moves it.
    const float countsPerSecond =
        degreesPerCount > 0.0f ? padDegreesPerSecond * pad.lookSpeed / degreesPerCount : 0.0f;
    return pad.StickResponse(stick) * countsPerSecond * engine::Time::unscaledDeltaTime();
}

void FPSInputController::Update() {
    const PadBindings& pad = PadBindings::Current();
    if (MouseLock::mouseLocked && Input::GetKeyDown("escape")) {
        MouseLock::MouseLocked(false);
        GiveBackSmoothing();
        // Stop the turn and the walk where they are; while the cursor is free the
        // look belongs to the touch areas, if the rig has them.
        if (FPSmotor) {
            FPSmotor->Aim({0.0f, 0.0f});
            FPSmotor->Move({0.0f, 0.0f, 0.0f});
            FPSmotor->Jump(false);
        }
        return;
    }
    if (!MouseLock::mouseLocked) {
        // The click that takes the cursor back is not a shot. While a HUD panel is
        // open the clicks are the panel's, and its buttons decide about the cursor.
        // A controller in hand takes the game back as the click does.
        const bool padInHand = Input::lastDevice() == engine::InputDevice::Controller;
        if ((Input::GetMouseButtonDown(0) || padInHand) && !UIEvents::HoldsCursor())
            MouseLock::MouseLocked(true);
        GiveBackSmoothing();
        return;
    }
    if (!FPSmotor) return;
    FPSController& look = *FPSmotor;
    TakeSmoothing();

    look.Aim(LookInput(Input::mouseDelta() + PadLookCounts(pad)));
    look.Move({Input::GetAxis("Horizontal"), 0.0f, Input::GetAxis("Vertical")});
    look.Jump(Input::GetButton("Jump"));
    if (Input::GetKey("left shift")) {
        look.Boost(1.7f);
        look.Holdbreath(0.0f);
    } else if (Input::GetPad(pad.holdBreath)) {
        look.Holdbreath(0.0f);
    } else {
        look.Holdbreath(1.0f);
    }

    if (!gunHanddle) return;
    GunHanddle& guns = *gunHanddle;
    if (Input::GetButton("Fire1") || Input::GetPad(pad.fire)) guns.Shoot();
    if (Input::GetButtonDown("Fire2") || Input::GetPadDown(pad.zoom)) guns.Zoom();
    const float wheel = Input::GetAxis("Mouse ScrollWheel");
    if (wheel < 0.0f || Input::GetPadDown(pad.zoomOut)) guns.ZoomAdjust(-1);
    if (wheel > 0.0f || Input::GetPadDown(pad.zoomIn)) guns.ZoomAdjust(1);
    if (Input::GetKeyDown("r") || Input::GetPadDown(pad.reload)) guns.Reload();
    if (Input::GetKeyDown("q")) guns.SwitchGun();
    if (Input::GetKeyDown("z")) guns.OffsetAdjust({0.0f, -1.0f});
    if (Input::GetKeyDown("x")) guns.OffsetAdjust({0.0f, 1.0f});
    if (Input::GetKeyDown("c")) guns.OffsetAdjust({-1.0f, 0.0f});
    if (Input::GetKeyDown("v")) guns.OffsetAdjust({1.0f, 0.0f});
}
