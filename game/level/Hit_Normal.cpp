/*
 * Adds the impact sound before the base class handles the hit.
 */
#include "game/level/Hit_Normal.h"

void Hit_Normal::OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) {
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}
