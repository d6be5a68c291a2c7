// Hit_Normal: hit receiver of plain surfaces: an impact sound and the decay effect.
#pragma once

#include "game/weapon/AS_BulletHiter.h"

class Hit_Normal : public AS_BulletHiter {
public:
    void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) override;
};
