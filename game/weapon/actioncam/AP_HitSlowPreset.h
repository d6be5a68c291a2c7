// AP_HitSlowPreset: watches the point the bullet is about to strike from the
// camera's distance, nearly frozen, and lets the hit play out in slow motion.
#pragma once

#include "game/weapon/actioncam/AS_ActionPreset.h"

class AP_HitSlowPreset : public AS_ActionPreset {
public:
    AP_HitSlowPreset() = default;

    void Shoot(engine::GameObject& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& receiver,
                       const engine::Vector3& point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& receiver,
                        const engine::Vector3& point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& receiver,
                     const engine::Vector3& point) override;

protected:
    // The slow motion of the hit: time scale and real seconds.
    AP_HitSlowPreset(float hitScale, float hitHold) : hitScale_(hitScale), hitHold_(hitHold) {}

private:
    float hitScale_ = 0.03f;
    float hitHold_ = 2.0f;
};
