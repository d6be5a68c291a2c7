// AS_ActionPreset: how one shot is filmed. A bullet picks one preset when it is
// fired and reports its progress to it; derived presets move the action camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

class AS_ActionCamera;
class AS_Bullet;
class AS_BulletHiter;

class AS_ActionPreset : public engine::Component {
public:
    // The scene's action camera; found when the preset starts (and again by the
    // camera's own start, which may come first).
    engine::Ref<AS_ActionCamera> ActionCam;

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
    // The bullet is spent; a bullet that hit no receiver ends the view at once.
    virtual void OnBulletDestroy();
};
