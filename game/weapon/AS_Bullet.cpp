#include "game/weapon/AS_Bullet.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/util/Log.h"
#include "game/core/EventManager.h"
#include "game/weapon/AS_BulletHiter.h"
#include "game/weapon/AS_SniperKit.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"
#include "game/weapon/actioncam/AS_ActionPreset.h"

namespace {
constexpr float kMinSweep = 2.0f;          // metres: consecutive sweeps always overlap
constexpr float kRestingMagnitude = 0.2f;  // what a bullet that did not move reports
constexpr float kGroundImpactLife = 3.0f;  // seconds
constexpr float kTracerLife = 10.0f;       // seconds
constexpr float kConeCos = 0.5f;           // 60 degrees either side of the shot line

AS_BulletHiter* ReceiverOf(const engine::RaycastHit& hit) {
    engine::GameObject* go = hit.gameObject();
    return go ? go->GetComponent<AS_BulletHiter>() : nullptr;
}
}  // namespace

void AS_Bullet::Awake() {
    if (AS_SniperKit::Environment) WindSpeed = AS_SniperKit::Environment->WindSpeed;
    rigidBodyComp = GetComponent<engine::Rigidbody>();
    targetLocked.Reset();
    initialPosition = transform().position();
    if (auto* cam = AS_ActionCamera::Current()) {
        actionPreset = cam->GetPresets();
        if (actionPreset) actionPreset->Shoot(gameObject());
    }
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(true);
}

void AS_Bullet::Start() {
    engine::Transform& t = transform();
    initialDirection = t.forward();
    initialVelocity = initialDirection * MuzzleVelocity;
    pointShoot = latestPosition = t.position();
    if (rigidBodyComp) {
        rigidBodyComp->SetMass(1.0f);
        rigidBodyComp->SetDrag(0.0f);
        rigidBodyComp->SetAngularDrag(0.0f);
    } else {
        engine::Log::Error("AS_Bullet '{}': no Rigidbody on the bullet; give the bullet "
                           "template a Rigidbody so it can fly",
                           gameObject().name());
    }
    hited = firsthited = destroyed = false;

    if (!RayShoot(true)) {
        if (rigidBodyComp && rigidBodyComp->useGravity())
            PredictionTrajectory();
        else
            FirstDetectTarget();
    }
    engine::Destroy(gameObject(), LifeTime);
    if (rigidBodyComp) rigidBodyComp->SetVelocity(initialVelocity);
    // A bullet with no muzzle speed keeps its heading: the zero vector has none.
    const engine::Vector3 forward = engine::math::Normalize(initialVelocity);
    if (forward != engine::Vector3(0.0f)) t.SetForward(forward);
}

void AS_Bullet::FixedUpdate() {
    if (!rigidBodyComp) return;
    engine::Transform& t = transform();
    // The stretch just travelled is swept before homing turns the bullet: a homing
    // bullet that passed its target inside one step would otherwise sweep the wrong
    // way and fly back at its target instead of on to what lies behind it.
    const bool sweeping = !destroyed;
    if (sweeping) RayShoot(false);

    engine::Vector3 velocity = rigidBodyComp->velocity();
    if (targetLocked && Homing) {
        const engine::Vector3 aim =
            targetLocked->transform().position() + targetLockedOffset - t.position();
        velocity = engine::math::Normalize(aim) * MuzzleVelocity;
    }
    // Wind is an acceleration: a steady wind bends the path more the longer it flies.
    velocity += WindSpeed * engine::Time::fixedDeltaTime();
    rigidBodyComp->SetVelocity(velocity);
    const engine::Vector3 forward = engine::math::Normalize(velocity);
    if (forward != engine::Vector3(0.0f)) t.SetForward(forward);

    if (sweeping && !hited) RunningDetectTarget();
    latestPosition = t.position();
}

void AS_Bullet::Update() {
    runningmMagnitude = engine::math::Distance(transform().position(), latestPosition);
    if (!(runningmMagnitude > 0.0f)) runningmMagnitude = kRestingMagnitude;
}

bool AS_Bullet::IsIgnored(const engine::GameObject& go) const {
    for (const std::string& tag : IgnoreTag)
        if (go.tag() == tag) return true;
    return false;
}

bool AS_Bullet::IsDestroyer(const engine::GameObject& go) const {
    for (const std::string& tag : DestroyerTag)
        if (go.tag() == tag) return true;
    return false;
}

bool AS_Bullet::AlreadyHit(uint64_t colliderId) const {
    return std::find(hittedList.begin(), hittedList.end(), colliderId) != hittedList.end();
}

void AS_Bullet::SpawnTracer(const engine::Vector3& start, const engine::Vector3& direction,
                            float length) {
    engine::GameObject& tracer = engine::Instantiate(lineRenderer, start, engine::math::kIdentity);
    if (auto* line = tracer.GetComponent<engine::LineRenderer>()) {
        line->SetPosition(0, start);
        line->SetPosition(1, start + direction * length);
    }
    tracer.SetName(fmt::format("laser {} direction ({:.2f}, {:.2f}, {:.2f})", length, direction.x,
                               direction.y, direction.z));
    engine::Destroy(tracer, kTracerLife);
}

bool AS_Bullet::RayShoot(bool first) {
    engine::Transform& t = transform();
    float length = first ? FirstRaylength : runningmMagnitude;
    const engine::Vector3 direction =
        first ? initialDirection
              : engine::math::Normalize(rigidBodyComp ? rigidBodyComp->velocity() : t.forward());
    if (length <= kMinSweep) length = kMinSweep;
    // The running sweep covers the stretch just travelled, ending at the bullet.
    const engine::Vector3 start = first ? initialPosition : t.position() - direction * length;
    if (lineRenderer) SpawnTracer(start, direction, length);

    engine::Physics::RaycastAll(start, direction, hits_, length, ignoreWalkThru);

    casthits_.clear();
    for (size_t i = 0; i < hits_.size(); ++i) {
        const engine::RaycastHit& hit = hits_[i];
        engine::Collider* collider = hit.collider.Get();
        if (!collider) continue;
        const engine::Vector3 fromOrigin = engine::math::Normalize(hit.point - initialPosition);
        if (!(engine::math::Dot(fromOrigin, initialDirection) > kConeCos)) continue;
        engine::GameObject& go = collider->gameObject();
        if (IsIgnored(go) || &go == &gameObject()) continue;
        const uint64_t id = collider->InstanceId();
        if (AlreadyHit(id)) continue;
        // Counted once seen, processed or not: overlapping sweeps never hit it again.
        hittedList.push_back(id);
        casthits_.push_back({static_cast<int32_t>(i),
                             engine::math::Distance(initialPosition, hit.point), go.name()});
    }
    std::stable_sort(casthits_.begin(), casthits_.end(),
                     [](const casthit& a, const casthit& b) { return a.distance < b.distance; });

    bool processed = false;
    for (const casthit& record : casthits_) {
        if (hitcount >= HitCountMax) break;
        // A copy: receivers and listeners may cast rays of their own.
        const engine::RaycastHit hit = hits_[static_cast<size_t>(record.index)];
        engine::Collider* collider = hit.collider.Get();
        if (!collider) continue;  // removed by an earlier hit of this sweep
        processed = true;
        if (first)
            firsthited = true;
        else
            hited = true;
        targetLocked.Reset();

        if (engine::Rigidbody* body = collider->attachedRigidbody())
            body->AddForce(direction * static_cast<float>(HitForce));

        engine::Transform* hitTransform = hit.transform();
        const engine::Quaternion hitRotation =
            hitTransform ? hitTransform->rotation() : engine::math::kIdentity;
        engine::GameObject* impact = nullptr;
        float impactLife = 0.0f;

        if (AS_BulletHiter* receiver = ReceiverOf(hit)) {
            if (receiver->ParticleHit) {
                impact = &engine::Instantiate(receiver->ParticleHit, hit.point, hitRotation);
                impactLife = receiver->ParticleLifeTime;
            }
            if (receiver->ParticleFlow) {
                engine::GameObject& flow =
                    engine::Instantiate(receiver->ParticleFlow, t.position(), hitRotation, &t);
                engine::Destroy(flow, receiver->ParticleParticleFlowLifeTime);
            }
            if (actionPreset && !firsthited) actionPreset->TargetHited(*this, *receiver, hit.point);
            receiver->OnHit(hit, *this);
        } else if (ParticleHit) {
            impact = &engine::Instantiate(ParticleHit, hit.point, hitRotation);
            impactLife = kGroundImpactLife;
            if (EventManager::Instance) EventManager::Instance->OnGroundHit.Invoke();
        }

        if (engine::GameObject* hitObject = hit.gameObject())
            hitObject->SendMessageUpwards(DamageMethodName, static_cast<float>(Damage));
        gameObject().SendMessageUpwards(DoHitMethodName);

        if (impact) {
            impact->transform().SetForward(hit.normal);
            if (ParticleSticky && hit.collider)
                impact->transform().SetParent(&hit.collider->transform(), true);
            engine::Destroy(*impact, impactLife);
        }

        ++hitcount;
        engine::GameObject* hitObject = hit.gameObject();
        if (DestroyWhenHit || hitcount >= HitCountMax || (hitObject && IsDestroyer(*hitObject)))
            destroyed = true;
    }

    if (destroyed) {
        if (actionPreset) actionPreset->OnBulletDestroy();
        engine::Destroy(gameObject(), DestroyDuration);
    }
    return processed;
}

void AS_Bullet::RunningDetectTarget() {
    // The look-ahead only informs the action camera; without a preset there is
    // nobody to tell, and no ray is cast.
    if (!actionPreset || firsthited || targetdetected) return;
    engine::Transform& t = transform();
    engine::Physics::RaycastAll(t.position(), t.forward(), hits_, RunningRaylength, kDetectMask);
    for (const engine::RaycastHit& hit : hits_) {
        engine::GameObject* go = hit.gameObject();
        if (!go || IsIgnored(*go) || go == &gameObject()) continue;
        AS_BulletHiter* receiver = go->GetComponent<AS_BulletHiter>();
        if (!receiver) continue;
        if (actionPreset && !firsthited && !targetdetected) {
            actionPreset->TargetDetected(*this, *receiver, hit.point);
            targetdetected = true;
            targetLocked.Reset();  // the camera takes over from here; homing ends
        }
    }
}

void AS_Bullet::FirstDetectTarget() {
    // Only the action camera hears of this detection.
    if (!actionPreset || firsthited) return;
    engine::Transform& t = transform();
    engine::Physics::RaycastAll(t.position(), t.forward(), hits_, DetectorLength, kDetectMask);
    for (const engine::RaycastHit& hit : hits_) {
        engine::GameObject* go = hit.gameObject();
        if (!go || IsIgnored(*go) || go == &gameObject()) continue;
        AS_BulletHiter* receiver = go->GetComponent<AS_BulletHiter>();
        if (!receiver) continue;
        if (actionPreset && !firsthited) actionPreset->FirstDetected(*this, *receiver, hit.point);
    }
}

void AS_Bullet::PredictionTrajectory() {
    const engine::Vector3 g = rigidBodyComp && rigidBodyComp->useGravity()
                                  ? engine::Physics::gravity()
                                  : engine::Vector3(0.0f);
    constexpr float kMaxDetector = 100000.0f;  // metres; far beyond any bullet's life
    if (DetectorLength > kMaxDetector)
        engine::Log::Warn("AS_Bullet: DetectorLength {} is cut to {} m", DetectorLength,
                          kMaxDetector);
    const int n = static_cast<int>(std::min(DetectorLength, kMaxDetector));
    if (n < 1) return;
    const float speed = engine::math::Magnitude(initialVelocity);
    if (!(speed > 0.0f)) return;
    // One step is the time the bullet needs for a metre at muzzle speed.
    const float dt = 1.0f / speed;

    // The path is laid a stretch at a time, each searched with one query (the physics
    // layer culls its long empty parts in chunks instead of casting a ray a metre):
    // most shots lock their target in the first stretch and never lay the rest.
    constexpr int kStretch = 256;  // segments
    // Main loop only; every shot reuses it.
    static std::vector<engine::Vector3> path(kStretch + 1);
    engine::Vector3 p = initialPosition;
    engine::Vector3 v = initialVelocity;
    const engine::PathHitCallback onHits = [this](int /*segment*/,
                                                  std::span<const engine::RaycastHit> hits) {
        return !RayPrediction(hits);
    };
    for (int laid = 0; laid < n;) {
        const int count = std::min(kStretch, n - laid);
        path[0] = p;
        for (int i = 1; i <= count; ++i) {
            p = p + v * dt + 0.5f * g * dt * dt;
            path[static_cast<size_t>(i)] = p;
            v = v + g * dt + WindSpeed * dt;
        }
        laid += count;
        const std::span<const engine::Vector3> stretch(path.data(), static_cast<size_t>(count) + 1);
        if (engine::Physics::PathQuery(stretch, onHits, kDetectMask,
                                       engine::QueryTriggerInteraction::UseGlobal, 1.0f) >= 0)
            return;  // locked
    }
}

bool AS_Bullet::RayPrediction(std::span<const engine::RaycastHit> hits) {
    for (const engine::RaycastHit& hit : hits) {
        engine::GameObject* go = hit.gameObject();
        // Ignored tags are never detected, here as in the other detections: the shooter
        // must not become the target of his own bullet.
        if (!go || IsIgnored(*go) || go == &gameObject()) continue;
        AS_BulletHiter* receiver = go->GetComponent<AS_BulletHiter>();
        if (!receiver) continue;
        targetLocked = go;
        targetLockedOffset = hit.point - go->transform().position();
        if (actionPreset && !firsthited) actionPreset->FirstDetected(*this, *receiver, hit.point);
        // The first receiver on the path is the target, with or without an action
        // camera: locking a farther one would steer the shot off the one aimed at.
        return true;
    }
    return false;
}
