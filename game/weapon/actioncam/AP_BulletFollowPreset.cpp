/*
 * Steers the shared action camera through the stages of one bullet's flight: launch, predicted
 * path, approach and hit. Each handler adjusts ActionCam if there is one, then hands the event to
 * AS_ActionPreset in either case. The detected flag links the stages: FirstDetected sets it once
 * the camera rides along, and TargetHited reads it to choose between staying put and cutting to a
 * new position.
 */
#include "game/weapon/actioncam/AP_BulletFollowPreset.h"

#include "engine/core/Transform.h"
#include "game/weapon/AS_Bullet.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"

namespace {
constexpr float kBesideLength = 0.2f;    // of Length: ride about 3 m from the bullet
constexpr float kFlightScale = 0.5f;     // half speed while the bullet flies
constexpr float kFlightHold = 3.0f;      // real seconds
// Held for its full 10 real seconds, this scale lets just 0.15 seconds of game time pass.
constexpr float kArrivalScale = 0.015f;  // almost still as the target comes into reach
constexpr float kArrivalHold = 10.0f;
constexpr float kHitScale = 0.1f;
constexpr float kHitHold = 1.6f;
constexpr float kFlightView = 10.0f;  // real seconds of action view while the bullet flies
constexpr float kHitView = 2.0f;      // real seconds of the hit shot
}  // namespace

void AP_BulletFollowPreset::Shoot(engine::GameObject& bullet) {
    if (ActionCam) {
        // Clears the previous shot's result, which would otherwise make TargetHited treat this
        // shot as one the camera had followed.
        detected = false;
        ActionCam->ObjectLookAt = &bullet;
        ActionCam->FOVTarget = kCloseFOV;
        // FirstDetected does nothing to the camera while InAction is set, so it is cleared for the
        // new bullet.
        ActionCam->InAction = false;
        ActionCam->SetPosition(bullet.transform().position(), false);
    }
    AS_ActionPreset::Shoot(bullet);
}

void AP_BulletFollowPreset::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& receiver,
                                          const engine::Vector3& point) {
    if (ActionCam && !ActionCam->InAction) {
        AS_ActionCamera& cam = *ActionCam;
        // Read before the camera calls below, so it holds the camera's state from before this
        // stage.
        const bool blend = cam.Detected;
        cam.ObjectLookAt = &bullet.gameObject();
        cam.Follow = true;
        cam.ActionBullet(kFlightView);
        cam.SlowmotionNow(kFlightScale, kFlightHold);
        cam.LengthMult = kBesideLength;
        cam.SetPosition(BesideBullet(bullet.gameObject(), 1.0f), blend);
        cam.CameraOffset = engine::Vector3(-1.0f, 0.0f, 0.0f);
        detected = true;
    }
    AS_ActionPreset::FirstDetected(bullet, receiver, point);
}

void AP_BulletFollowPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& receiver,
                                           const engine::Vector3& point) {
    if (ActionCam && !ActionCam->HitTarget) {
        AS_ActionCamera& cam = *ActionCam;
        const bool blend = cam.Detected;
        cam.Follow = true;
        cam.ActionBullet(kFlightView);
        cam.Slowmotion(kArrivalScale, kArrivalHold);
        cam.LengthMult = kBesideLength;
        cam.SetPosition(BesideBullet(bullet.gameObject(), 1.0f), blend);
        // The x offset has the opposite sign to the one in FirstDetected, while the base position
        // beside the bullet is computed the same way.
        cam.CameraOffset = engine::Vector3(1.0f, 0.0f, 0.0f);
    }
    AS_ActionPreset::TargetDetected(bullet, receiver, point);
}

void AP_BulletFollowPreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& receiver,
                                        const engine::Vector3& point) {
    if (ActionCam) {
        AS_ActionCamera& cam = *ActionCam;
        if (detected) {
            // The camera has ridden along: it stays where it is and widens to watch
            // the hit from beside the bullet's last stretch.
            cam.ActionBullet(kHitView);
            cam.ObjectLookAt.Reset();
            cam.SlowmotionNow(kHitScale, kHitHold);
            cam.Follow = false;
            // Handing the camera its own position makes the present spot its place for the hit.
            cam.SetPosition(cam.transform().position(), false);
            cam.ResetFOV();
        } else {
            cam.FOVTarget = kCloseFOV;
            cam.ActionBullet(kHitView);
            cam.ObjectLookAt.Reset();
            cam.SlowmotionNow(kHitScale, kHitHold);
            cam.Follow = false;
            // The camera never joined this bullet, so it is placed back along the flight path from
            // the hit: with ZoomMulti 2 that is 10 units before the point, looking at it.
            cam.SetPosition(point - bullet.transform().forward() * (5.0f * ZoomMulti), false);
            cam.SetLookAtPosition(point);
        }
    }
    AS_ActionPreset::TargetHited(bullet, receiver, point);
}
