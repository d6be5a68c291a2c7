#include "content/actioncam/ActionCameraSwitch.h"

#include "content/actioncam/ActionCameraRig.h"
#include "game/core/PlayerSettings.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"

namespace content {

void ActionCameraSwitch::Start() {
    wanted_ = ActionCameraRig::Enabled();
    PlayerSettings::Changed().AddListener(this, [this] { wanted_ = ActionCameraRig::Enabled(); });
}

void ActionCameraSwitch::Update() {
    if (!camera) return;
    engine::GameObject& rig = camera->gameObject();
    if (rig.activeSelf() == wanted_) return;
    // Taken away mid-shot, the camera would keep the player's view off and the time slow.
    if (rig.activeSelf() && (camera->InAction || camera->timeSetByASK)) return;
    rig.SetActive(wanted_);
}

}  // namespace content
