#include "game/weapon/AS_ActionPreset.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/weapon/AS_ActionCamera.h"

void AS_ActionPreset::Start() {
    Initialize();
}

void AS_ActionPreset::Initialize() {
    ActionCam = engine::FindObjectOfType<AS_ActionCamera>();
}

void AS_ActionPreset::Shoot(engine::GameObject& /*bullet*/) {}

void AS_ActionPreset::FirstDetected(AS_Bullet& /*bullet*/, AS_BulletHiter& /*receiver*/,
                                    const engine::Vector3& /*point*/) {
    if (ActionCam) ActionCam->Detected = true;
}

void AS_ActionPreset::TargetDetected(AS_Bullet& /*bullet*/, AS_BulletHiter& /*receiver*/,
                                     const engine::Vector3& /*point*/) {
    if (ActionCam) ActionCam->Detected = true;
}

void AS_ActionPreset::TargetHited(AS_Bullet& /*bullet*/, AS_BulletHiter& /*receiver*/,
                                  const engine::Vector3& /*point*/) {
    if (ActionCam) ActionCam->HitTarget = true;
}

void AS_ActionPreset::OnBulletDestroy() {
    if (!ActionCam || ActionCam->HitTarget) return;
    // A bullet that died without touching a receiver: the view ends and time
    // returns to normal at once.
    ActionCam->ClearTarget();
    ActionCam->timeSetByASK = true;
    ActionCam->timeScaleTarget = 1.0f;
}
