/*
 * Passes a bullet's progress on to the action camera as flags and as the animal to keep clear of,
 * and offers helpers for placing cameras. Derived presets move the camera first and then call
 * these base versions. HitTarget links the calls: set at a hit, it decides whether the end of the
 * bullet also ends the view.
 */
#include "game/weapon/actioncam/AS_ActionPreset.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/util/Log.h"
#include "game/weapon/AS_BulletHiter.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"

void AS_ActionPreset::Start() {
    Initialize();
}

void AS_ActionPreset::Initialize() {
    ActionCam = engine::FindObjectOfType<AS_ActionCamera>();
}

void AS_ActionPreset::Shoot(engine::GameObject& /*bullet*/) {}

void AS_ActionPreset::FirstDetected(AS_Bullet& /*bullet*/, AS_BulletHiter& receiver,
                                    const engine::Vector3& /*point*/) {
    if (!ActionCam) return;
    ActionCam->Detected = true;
    Watch(receiver);
}

void AS_ActionPreset::TargetDetected(AS_Bullet& /*bullet*/, AS_BulletHiter& receiver,
                                     const engine::Vector3& /*point*/) {
    if (!ActionCam) return;
    ActionCam->Detected = true;
    Watch(receiver);
}

void AS_ActionPreset::TargetHited(AS_Bullet& /*bullet*/, AS_BulletHiter& receiver,
                                  const engine::Vector3& /*point*/) {
    if (!ActionCam) return;
    ActionCam->HitTarget = true;
    Watch(receiver);
}

void AS_ActionPreset::Watch(AS_BulletHiter& receiver) {
    // Does not check ActionCam itself, so callers must do so first.
    if (receiver.RootObject) ActionCam->KeepClearOf(*receiver.RootObject);
}

void AS_ActionPreset::OnBulletDestroy() {
    // After a hit the view stays until TimeDuration runs out. On a miss ClearTarget leaves the
    // clock alone, so TimeSet is needed to ease it back to 1.
    if (!ActionCam || ActionCam->HitTarget) return;
    ActionCam->ClearTarget();
    ActionCam->TimeSet(1.0f);
}

engine::RaycastHit AS_ActionPreset::PositionOnTerrain(const engine::Vector3& position) {
    engine::RaycastHit result;
    // With nothing found the result has no collider, which TerrainFloor relies on.
    result.point = position;
    if (!engine::FindObjectOfType<engine::TerrainCollider>()) {
        engine::Log::Debug("No Terrain");
        return result;
    }
    engine::RaycastHit below;
    if (engine::Physics::Raycast(position, engine::math::kDown, below)) result = below;
    return result;
}

engine::Vector3 AS_ActionPreset::TerrainFloor(const engine::Vector3& position) {
    // Probing from 100 m up finds ground above the position: at height 5 with ground at 8 the
    // result is 9, with ground at 4 it stays 5.
    const engine::RaycastHit ground = PositionOnTerrain(position + engine::math::kUp * 100.0f);
    engine::Vector3 floor = position;
    // Without ground below, the probe point itself would read as ground 100 m up.
    if (ground.collider && ground.point.y > position.y) floor.y = ground.point.y + 1.0f;
    return floor;
}

engine::Vector3 AS_ActionPreset::GetRandomArea(const engine::Vector3& position, float size) {
    // Each axis is drawn separately, so the area is a square.
    const float x = engine::Random::Range(-size, size);
    const float z = engine::Random::Range(-size, size);
    return position + engine::Vector3(x, 0.0f, z);
}

engine::Vector3 AS_ActionPreset::BesideBullet(const engine::GameObject& bullet, float back) const {
    const engine::Transform& t = bullet.transform();
    return t.position() + t.right() * ZoomMulti - t.forward() * (back * ZoomMulti);
}
