// AS_Bullet: one simulated shot. The physics engine moves it (muzzle speed,
// gravity); it adds wind and homing each physics step, sweeps the stretch it
// travelled for hits, and turns each new hit into effects, a call of the hit
// object's receiver, and messages. Before it flies it predicts its ballistic path
// to lock onto the target it will strike.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/PhysicsLayersAndTags.h"

class AS_ActionPreset;
class AS_BulletHiter;

class AS_Bullet : public engine::Component {
public:
    // Every layer except 2, 4, 26, 27 and 29 (0xD3FFFFEB): what the hit sweeps can strike.
    static constexpr uint32_t ignoreWalkThru =
        ~(Layers::Mask(Layers::IgnoreRaycast) | Layers::Mask(Layers::Water) |
          Layers::Mask(Layers::AnimalMover) | Layers::Mask(Layers::WalkThru27) |
          Layers::Mask(Layers::WalkThru29));
    // Every layer but 2: the look-ahead, start-up detection and prediction.
    static constexpr uint32_t kDetectMask = ~Layers::Mask(Layers::IgnoreRaycast);

    // --- Editor values ---
    engine::Template ParticleHit;  // impact effect on objects without a hit receiver
    bool ParticleSticky = false;   // impact effects stick to the collider that was hit
    bool Homing = true;            // steer towards the target the prediction locked
    int Damage = 10;
    std::string DamageMethodName = "ApplyDamage";  // message sent up from the hit collider
    std::string DoHitMethodName = "DoHit";         // message sent up from the bullet
    float MuzzleVelocity = 790.0f;                 // m/s; also the speed of homing flight
    float LifeTime = 3.0f;                         // seconds after the first frame
    float DestroyDuration = 2.0f;                  // seconds between being spent and removal
    int HitForce = 3000;                           // pushed into a hit rigid body along the ray
    int HitCountMax = 10;                          // most hits one bullet processes
    bool DestroyWhenHit = true;                    // spent at the first processed hit
    float RunningRaylength = 40.0f;                // metres of look-ahead while flying
    float FirstRaylength = 20.0f;                  // metres of the first sweep from the muzzle
    float DetectorLength = 2000.0f;  // metres of start-up detection; one prediction step a metre
    std::vector<std::string> IgnoreTag{Tags::Player};    // never hit or detected
    std::vector<std::string> DestroyerTag{Tags::Scene};  // a hit on these spends the bullet
    engine::Vector3 WindSpeed{0.0f};   // m/s^2; taken from the scene's environment
    engine::Template lineRenderer;     // debug tracer of each sweep, when set
    engine::Vector3 pointShoot{0.0f};  // where the shot started (for the shot distance)

    // --- Lifecycle ---
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // --- State a receiver or a test may read ---
    bool isDestroyed() const { return destroyed; }
    bool firstHit() const { return firsthited; }
    int hitCount() const { return hitcount; }
    engine::GameObject* lockedTarget() const { return targetLocked.Get(); }
    AS_ActionPreset* preset() const { return actionPreset.Get(); }

private:
    struct casthit {
        int32_t index;
        float distance;  // from the shot origin to the hit point
        std::string name;
    };

    bool RayShoot(bool first);
    void RunningDetectTarget();
    void FirstDetectTarget();
    void PredictionTrajectory();
    // One prediction segment; true when it reported a detected target.
    bool RayPrediction(std::span<const engine::RaycastHit> hits);
    void SpawnTracer(const engine::Vector3& start, const engine::Vector3& direction, float length);
    bool IsIgnored(const engine::GameObject& go) const;
    bool IsDestroyer(const engine::GameObject& go) const;
    bool AlreadyHit(uint64_t colliderId) const;

    bool hited = false;
    bool firsthited = false;
    bool destroyed = false;
    bool targetdetected = false;
    engine::Ref<AS_ActionPreset> actionPreset;
    engine::Vector3 initialPosition{0.0f};
    engine::Vector3 initialVelocity{0.0f};
    engine::Vector3 initialDirection{0.0f, 0.0f, 1.0f};
    std::vector<uint64_t> hittedList;  // instance ids of every collider counted so far
    engine::Ref<engine::GameObject> targetLocked;
    engine::Vector3 targetLockedOffset{0.0f};
    engine::Ref<engine::Rigidbody> rigidBodyComp;
    float runningmMagnitude = 0.0f;
    engine::Vector3 latestPosition{0.0f};
    int hitcount = 0;

    // Reused between steps so a flying bullet does not allocate.
    std::vector<engine::RaycastHit> hits_;
    std::vector<casthit> casthits_;
};
