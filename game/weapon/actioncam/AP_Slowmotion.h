// AP_Slowmotion: no second view at all; the player's own view slows down for a
// moment as the bullet leaves, and the hit ends it.
#pragma once

#include "game/weapon/actioncam/AS_ActionPreset.h"

class AP_Slowmotion : public AS_ActionPreset {
public:
    void Shoot(engine::GameObject& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& receiver,
                       const engine::Vector3& point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& receiver,
                     const engine::Vector3& point) override;
};
