#include "game/weapon/look/FPSInputControllerMobile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/util/Log.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/look/CharacterMotor.h"
#include "game/weapon/look/FPSController.h"
#include "game/weapon/look/MouseLock.h"

void FPSInputControllerMobile::Awake() {
    FPSmotor = GetComponent<FPSController>();
    gunHanddle = GetComponent<GunHanddle>();
    if (!FPSmotor)
        engine::Log::Error("FPSInputControllerMobile on '{}': no FPSController on the object; "
                           "the driver needs the rig's look controller",
                           gameObject().name());
    // Areas are placed once here; only the aim area follows the screen afterwards
    // (it is the only one drawn, and drawing refreshes it).
    for (TouchScreenVal* area : {&touchMove, &touchAim, &touchShoot, &touchZoom, &touchJump})
        area->Initial();
}

void FPSInputControllerMobile::Start() {
    engine::Time::SetTargetFrameRate(60);
}

void FPSInputControllerMobile::Update() {
    if (!FPSmotor) return;
    // On a desktop with both drivers the locked mouse owns the look; a phone never
    // locks a cursor, so there the touch areas always drive.
    if (MouseLock::mouseLocked) {
        touchesUnwatched_ = true;
        return;
    }
    if (touchesUnwatched_) {
        // Fingers moved while the mouse owned the look; measured from the anchor of
        // the last watched touch, the first drag would jump the view.
        touchesUnwatched_ = false;
        touchAim.Reanchor();
        touchMove.Reanchor();
    }
    FPSController& look = *FPSmotor;
    const engine::Vector2 aim = touchAim.OnDragDirection(true);
    look.Aim({aim.x * TouchSensMult, -aim.y * TouchSensMult});
    const engine::Vector2 move = touchMove.OnTouchDirection(false);
    look.Move({move.x, 0.0f, move.y});
    if (look.motor) look.motor->inputJump = engine::Input::GetButton("Jump");
    // Polled to keep their pressed state current; the HUD's controls fire and zoom.
    touchShoot.OnTouchPress();
    touchZoom.OnTouchRelease();
}

void FPSInputControllerMobile::OnGUI() {
    if (hideControls) return;
    touchAim.Draw();
}
