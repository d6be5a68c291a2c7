// AP_FastHit: a brief slow-down as the bullet leaves, then a quick cut to the
// target from the camera's distance as the bullet arrives.
#pragma once

#include "game/weapon/actioncam/AS_ActionPreset.h"

class AP_FastHit : public AS_ActionPreset {
public:
    void Shoot(engine::GameObject& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& receiver,
                       const engine::Vector3& point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& receiver,
                        const engine::Vector3& point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& receiver,
                     const engine::Vector3& point) override;
};
