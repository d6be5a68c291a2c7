// Hit_Head: hit receiver of an animal's head: three times the bullet's damage, and a head kill
// scores five times.
#pragma once

#include "engine/core/Ref.h"
#include "game/level/DamageManager.h"
#include "game/weapon/AS_BulletHiter.h"

class Hit_Head : public AS_BulletHiter {
public:
    int Suffix = 2;                           // corpse variant of a kill by this part
    float DamageMult = 3.0f;                  // factor on the bullet's damage
    engine::Ref<DamageManager> damageManage;  // the DamageManager of RootObject if unset

    void Start() override;
    void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) override;
};
