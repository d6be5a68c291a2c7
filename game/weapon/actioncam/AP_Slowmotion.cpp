/*
 * Prepares the action camera for a shot and asks for a slow motion once a target is predicted, but
 * never calls ActionBullet, so the player's own view stays on.
 */
#include "game/weapon/actioncam/AP_Slowmotion.h"

#include "engine/core/Transform.h"
#include "game/weapon/AS_Bullet.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"

void AP_Slowmotion::Shoot(engine::GameObject& bullet) {
    if (ActionCam) {
        AS_ActionCamera& cam = *ActionCam;
        cam.ObjectLookAt.Reset();
        cam.InAction = false;
        cam.Follow = false;
        cam.FOVTarget = 20.0f;
    }
    AS_ActionPreset::Shoot(bullet);
}

void AP_Slowmotion::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& receiver,
                                  const engine::Vector3& point) {
    if (ActionCam && !ActionCam->InAction) {
        AS_ActionCamera& cam = *ActionCam;
        cam.Follow = true;
        cam.SetPosition(BesideBullet(bullet.gameObject(), 2.0f), false);
        cam.Slowmotion(0.1f, 1.0f);
    }
    AS_ActionPreset::FirstDetected(bullet, receiver, point);
}

void AP_Slowmotion::TargetHited(AS_Bullet& bullet, AS_BulletHiter& receiver,
                                const engine::Vector3& point) {
    if (ActionCam) {
        ActionCam->ClearTarget();
        ActionCam->ResetFOV();
    }
    // The base call comes last because ClearTarget resets HitTarget and forgets the filmed animal;
    // run earlier, its HitTarget would be lost and OnBulletDestroy would clear the camera again.
    AS_ActionPreset::TargetHited(bullet, receiver, point);
}
