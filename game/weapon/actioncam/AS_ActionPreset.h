// AS_ActionPreset: how one shot is filmed. A bullet picks one preset when it is
// fired and reports its progress to it; derived presets move the action camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

class AS_ActionCamera;
class AS_Bullet;
class AS_BulletHiter;

class AS_ActionPreset : public engine::Component {
public:
    // The scene's action camera; found when the preset starts (and again by the
    // camera's own start, which may come first).
    engine::Ref<AS_ActionCamera> ActionCam;
    // The close-up field of view (degrees) the presets cut to: the bullet or
    // the hit fills a good part of the view.
    static constexpr float kCloseFOV = 20.0f;
    // Scales the distances a preset places the camera at.
    float ZoomMulti = 1.0f;

    void Start() override;
    // Looks up the scene's action camera again.
    void Initialize();

    // --- Calls from the bullet, in the order a shot makes them ---
    // When the bullet is created.
    virtual void Shoot(engine::GameObject& bullet);
    // The start-up prediction found a hit receiver on the bullet's path.
    virtual void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& receiver,
                               const engine::Vector3& point);
    // The look-ahead ray of the flying bullet sees a hit receiver.
    virtual void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& receiver,
                                const engine::Vector3& point);
    // The bullet struck a hit receiver (called before the receiver's OnHit).
    virtual void TargetHited(AS_Bullet& bullet, AS_BulletHiter& receiver,
                             const engine::Vector3& point);
    // The bullet is spent; a bullet that hit no receiver ends the view at once and
    // lets time return to normal.
    virtual void OnBulletDestroy();

    // --- Placing cameras on the ground ---
    // A hit whose point is `position`, or, when the scene has a terrain, the first
    // thing straight below `position` (when there is one).
    static engine::RaycastHit PositionOnTerrain(const engine::Vector3& position);
    // `position`, lifted to 1 m above the ground when the ground is above it; kept
    // as it is where there is no ground.
    static engine::Vector3 TerrainFloor(const engine::Vector3& position);
    // A point up to `size` metres away from `position` on the horizontal plane.
    static engine::Vector3 GetRandomArea(const engine::Vector3& position, float size);

protected:
    // Beside a flying bullet: ZoomMulti to its right and `back` × ZoomMulti behind it.
    engine::Vector3 BesideBullet(const engine::GameObject& bullet, float back) const;

private:
    // The camera keeps clear of the animal the receiver belongs to.
    void Watch(AS_BulletHiter& receiver);
};
