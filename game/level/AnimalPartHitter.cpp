/*
 * Turns a bullet's hit on one body part into damage on the animal, records the hit beforehand if
 * the animal still lives, and raises OnWounded for a survivor.
 */
#include "game/level/AnimalPartHitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/HunterRecords.h"
#include "game/weapon/AS_Bullet.h"

void AnimalPartHitter::Start() {
    if (!damageManage && RootObject) damageManage = RootObject->GetComponent<DamageManager>();
}

void AnimalPartHitter::OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) {
    if (damageManage) {
        // A second bullet into a dead animal is no hit worth a record.
        if (damageManage->hp > 0)
            HunterRecords::Shared()->NoteHit(bullet.InstanceId(), Suffix == kHeadSuffix);
        // The cast drops the fraction: 25 times 1.5 is 37.5 and deals 37.
        const int damage = static_cast<int>(DamageMult * static_cast<float>(bullet.Damage));
        const engine::Vector3 push =
            bullet.transform().forward() * static_cast<float>(bullet.HitForce);
        const float distance = engine::math::Distance(bullet.pointShoot, hit.point);
        damageManage->ApplyDamage(damage, push, distance, Suffix);
        // Tested again because ApplyDamage may have killed the animal and run the kill listeners
        // inside the call.
        if (damageManage && damageManage->hp > 0)
            damageManage->OnWounded.Invoke(hit.point, bullet.transform().forward(), &transform());
    }
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}
