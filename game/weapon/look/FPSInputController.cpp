#include "game/weapon/look/FPSInputController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/util/Log.h"
#include "game/level/UIEvents.h"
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
}

void FPSInputController::Update() {
    if (MouseLock::mouseLocked && Input::GetKeyDown("escape")) {
        MouseLock::MouseLocked(false);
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
        if (Input::GetMouseButtonDown(0) && !UIEvents::HoldsCursor()) MouseLock::MouseLocked(true);
        return;
    }
    if (!FPSmotor) return;
    FPSController& look = *FPSmotor;

    look.Aim({Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")});
    look.Move({Input::GetAxis("Horizontal"), 0.0f, Input::GetAxis("Vertical")});
    look.Jump(Input::GetButton("Jump"));
    if (Input::GetKey("left shift")) {
        look.Boost(1.7f);
        look.Holdbreath(0.0f);
    } else {
        look.Holdbreath(1.0f);
    }

    if (!gunHanddle) return;
    GunHanddle& guns = *gunHanddle;
    if (Input::GetButton("Fire1")) guns.Shoot();
    if (Input::GetButtonDown("Fire2")) guns.Zoom();
    const float wheel = Input::GetAxis("Mouse ScrollWheel");
    if (wheel < 0.0f) guns.ZoomAdjust(-1);
    if (wheel > 0.0f) guns.ZoomAdjust(1);
    if (Input::GetKeyDown("r")) guns.Reload();
    if (Input::GetKeyDown("q")) guns.SwitchGun();
    if (Input::GetKeyDown("z")) guns.OffsetAdjust({0.0f, -1.0f});
    if (Input::GetKeyDown("x")) guns.OffsetAdjust({0.0f, 1.0f});
    if (Input::GetKeyDown("c")) guns.OffsetAdjust({-1.0f, 0.0f});
    if (Input::GetKeyDown("v")) guns.OffsetAdjust({1.0f, 0.0f});
}
