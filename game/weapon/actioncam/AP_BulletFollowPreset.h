// AP_BulletFollowPreset: rides beside the bullet in half-speed time from the
// moment its path is known, drops almost to a standstill when the target comes
// into the look-ahead, and holds a short slow shot of the hit.
#pragma once

#include "game/weapon/actioncam/AS_ActionPreset.h"

class AP_BulletFollowPreset : public AS_ActionPreset {
public:
    bool detected = false;  // the start-up prediction found the target of this shot

    void Shoot(engine::GameObject& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& receiver,
                       const engine::Vector3& point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& receiver,
                        const engine::Vector3& point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& receiver,
                     const engine::Vector3& point) override;
};
