/*
 * Shows a shot as a short slow-down followed by a cut to the target. The handlers keep no state of
 * their own: what one stage needs from another is read from ActionCam, and each event goes on to
 * AS_ActionPreset even without a camera.
 */
#include "game/weapon/actioncam/AP_FastHit.h"

#include "engine/core/Transform.h"
#include "game/weapon/AS_BulletHiter.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"

void AP_FastHit::Shoot(engine::GameObject& bullet) {
    if (ActionCam) {
        ActionCam->FOVTarget = kCloseFOV;
        ActionCam->SetPosition(bullet.transform().position(), false);
    }
    AS_ActionPreset::Shoot(bullet);
}

void AP_FastHit::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& receiver,
                               const engine::Vector3& point) {
    // Leaves the time scale alone if an action is already running.
    if (ActionCam && !ActionCam->InAction) ActionCam->Slowmotion(0.5f, 0.3f);
    AS_ActionPreset::FirstDetected(bullet, receiver, point);
}

void AP_FastHit::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& receiver,
                                const engine::Vector3& point) {
    if (ActionCam) {
        AS_ActionCamera& cam = *ActionCam;
        // The camera watches the receiver from a fixed place instead of travelling with the
        // bullet.
        cam.ObjectLookAt = &receiver.gameObject();
        cam.Follow = false;
        cam.Slowmotion(0.2f, 0.2f);
        cam.SetPositionDistance(receiver.transform().position(), false);
        cam.ActionBullet(2.0f);
    }
    AS_ActionPreset::TargetDetected(bullet, receiver, point);
}

void AP_FastHit::TargetHited(AS_Bullet& bullet, AS_BulletHiter& receiver,
                             const engine::Vector3& point) {
    if (ActionCam) {
        AS_ActionCamera& cam = *ActionCam;
        // Fallback for a hit with Detected unset: the camera is moved to the target now. Otherwise
        // the position from the approach is kept.
        if (!cam.Detected) cam.SetPositionDistance(receiver.transform().position(), false);
        cam.ResetFOV();
        cam.ObjectLookAt.Reset();
        cam.Follow = false;
    }
    AS_ActionPreset::TargetHited(bullet, receiver, point);
}
