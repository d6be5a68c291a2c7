#include "content/player/PlayerControls.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/components/Camera.h"
#include "game/weapon/look/CharacterMotor.h"
#include "game/weapon/look/FPSController.h"
#include "game/weapon/look/FPSInputController.h"
#include "game/weapon/look/FPSInputControllerMobile.h"

namespace content {

FPSController& PlayerControls::Equip(engine::GameObject& player, engine::Camera& eye) {
    if (!player.GetComponent<engine::CharacterController>()) {
        // Kept well below the eye: the rifle throws its spent cases out at about eye
        // height, and a case born inside the capsule is flung off at absurd speed.
        engine::CharacterController::Def capsule;
        capsule.center = {0.0f, 0.65f, 0.0f};
        capsule.radius = 0.35f;
        capsule.height = 1.3f;
        player.AddComponent<engine::CharacterController>(capsule);
    }
    if (!player.GetComponent<CharacterMotor>()) {
        // The lookout stands on bare ground: nothing there is a platform to ride, and
        // riding one means following whatever lands under the feet (a spent case).
        player.AddComponent<CharacterMotor>().movingPlatform.enabled = false;
    }
    FPSController* look = player.GetComponent<FPSController>();
    if (!look) look = &player.AddComponent<FPSController>();
    look->FPSCamera = &eye;

    if (!player.GetComponent<FPSInputController>()) player.AddComponent<FPSInputController>();
    if (!player.GetComponent<FPSInputControllerMobile>()) {
        auto& phone = player.AddComponent<FPSInputControllerMobile>();
        // Dragging anywhere right of the stick turns the view; the top strip is the HUD's.
        phone.touchAim.Position = TouchPosition::TopRight;
        phone.touchAim.ButtonArea = {0.0f, 90.0f, 900.0f, 630.0f};
        phone.touchMove.Position = TouchPosition::BottomLeft;
        phone.touchMove.ButtonArea = {40.0f, -40.0f, 220.0f, 220.0f};
    }
    return *look;
}

}  // namespace content
