/*
 * Films the hit in strong slow motion from a fixed place near the impact point. TargetDetected
 * sets up the shot before the bullet arrives, and TargetHited switches to the hit's own time
 * scale, placing the camera itself if Detected is unset. Each handler passes its event on to
 * AS_ActionPreset, with or without a camera.
 */
#include "game/weapon/actioncam/AP_HitSlowPreset.h"

#include "engine/core/Transform.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"

namespace {
constexpr float kWatchFOV = 35.0f;  // wide enough to keep the whole animal in the shot
constexpr float kWatchView = 3.0f;  // real seconds
}  // namespace

void AP_HitSlowPreset::Shoot(engine::GameObject& bullet) {
    if (ActionCam) {
        ActionCam->FOVTarget = kCloseFOV;
        ActionCam->SetPosition(bullet.transform().position(), false);
    }
    AS_ActionPreset::Shoot(bullet);
}

void AP_HitSlowPreset::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& receiver,
                                     const engine::Vector3& point) {
    if (ActionCam && !ActionCam->InAction) ActionCam->Slowmotion(0.5f, 0.3f);
    AS_ActionPreset::FirstDetected(bullet, receiver, point);
}

void AP_HitSlowPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& receiver,
                                      const engine::Vector3& point) {
    if (ActionCam) {
        AS_ActionCamera& cam = *ActionCam;
        // Aims at the impact point rather than at an object, so the view does not depend on the
        // bullet or the receiver moving.
        cam.SetLookAtPosition(point);
        cam.Follow = false;
        cam.SlowmotionNow(0.02f, 3.0f);
        cam.SetPositionDistance(point, false);
        cam.ActionBullet(kWatchView);
        // TargetHited leaves the field of view alone, so this wider framing carries over into the
        // hit.
        cam.FOVTarget = kWatchFOV;
    }
    AS_ActionPreset::TargetDetected(bullet, receiver, point);
}

void AP_HitSlowPreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& receiver,
                                   const engine::Vector3& point) {
    if (ActionCam) {
        AS_ActionCamera& cam = *ActionCam;
        if (!cam.Detected) cam.SetPositionDistance(point, false);
        cam.ActionBullet(kWatchView);
        // Replaces the approach's 0.02 time scale with the preset's own members.
        cam.SlowmotionNow(hitScale_, hitHold_);
        cam.ObjectLookAt.Reset();
        cam.Follow = false;
    }
    AS_ActionPreset::TargetHited(bullet, receiver, point);
}
