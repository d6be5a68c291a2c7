// AnimalPartHitter: what Hit_Body and Hit_Head share: a hit on this part of an animal
// sends the bullet's damage, times DamageMult, to the animal's DamageManager.
#pragma once

#include "engine/core/Ref.h"
#include "game/level/DamageManager.h"
#include "game/weapon/AS_BulletHiter.h"

class AnimalPartHitter : public AS_BulletHiter {
public:
    int Suffix = 0;                           // corpse variant of a kill by this part
    static constexpr int kHeadSuffix = 2;     // Hit_Head's: the head kill
    float DamageMult = 1.0f;                  // factor on the bullet's damage
    engine::Ref<DamageManager> damageManage;  // the DamageManager of RootObject if unset

    void Start() override;
    void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) override;
};
