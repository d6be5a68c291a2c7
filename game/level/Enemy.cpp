/*
 * Drives one animal frame by frame: Update picks a point to head for, turns towards it, lets the
 * state choose the clip and the running direction, then moves and applies the fall. Wandering
 * rerolls the point and the state when timethink runs out. A ground hit reported by the event hub
 * can set isAttack, which is not cleared again and makes the player the target on each later
 * frame. Coming within reach switches any state to the attack, which raises onGameOver once.
 */
#include "game/level/Enemy.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/util/Log.h"
#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/PhysicsLayersAndTags.h"

namespace {

constexpr float kProvokeRange = 20.0f;  // around the player, units
constexpr float kAttackRange = 3.0f;
constexpr float kFade = 0.3f;        // seconds of every cross-fade
constexpr float kTurnRate = 5.0f;    // per second
// Speed scales the fall as well: with GravityMult 1 and Speed 3 the animal gains 270 units/s².
constexpr float kFallAccel = 90.0f;  // units/s² before GravityMult and Speed
constexpr int kWanderExtent = 200;   // wandering targets lie in [-200, 200) on x and z

}  // namespace

void Enemy::Start() {
    source = GetComponent<engine::AudioSource>();
    StartRoutine(CallRoutine());
    target = engine::GameObject::FindWithTag(Tags::Player);
    if (Myself) anim = Myself->GetComponent<engine::Animation>();
    characterController = GetComponent<engine::CharacterController>();
    collider_ = GetComponent<engine::Collider>();
    // A missing part is reported but stops nothing: without anim the animal moves with no clips,
    // without a controller it only turns.
    if (anim)
        anim->PlayQueued(IdlePose);
    else
        engine::Log::Error(
            "Enemy '{}': Myself carries no animation player; set Myself to the model object "
            "with the Run, Idle and Attack clips",
            gameObject().name());
    if (!characterController)
        engine::Log::Error(
            "Enemy '{}': no CharacterController on the animal's root; it cannot move",
            gameObject().name());
    if (EventManager::Instance)
        EventManager::Instance->OnGroundHit.AddListener(this, [this] { OnGroundHit(); });
}

void Enemy::OnGroundHit() {
    if (!isAngry || !target) return;
    // Measured from the player to the animal, not to where the bullet struck: an angry animal 18
    // units away charges, one at 25 does not.
    if (engine::math::Distance(target->transform().position(), transform().position()) <=
        kProvokeRange) {
        isAttack = true;
        state = kCharge;
    }
}

engine::Routine Enemy::CallRoutine() {
    for (;;) {
        // Whole seconds, 30 to 59. The sound setting is read after the wait, so a change made
        // meanwhile counts for the next call.
        co_await engine::WaitForSeconds{static_cast<float>(engine::Random::Range(30, 60))};
        if (AudioManager::isSoundOn && source) source->Play();
    }
}

void Enemy::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Transform& self = transform();
    if (!target && !warnedNoPlayer_) {
        warnedNoPlayer_ = true;
        engine::Log::Error(
            "Enemy '{}': no object tagged \"Player\" in the scene; the animal only wanders",
            gameObject().name());
    }

    // 1. Where to head.
    if (isAttack && target) {
        // This branch skips the reroll below, so a charge is not replaced by running or idling
        // while the player exists.
        targetPosition = target->transform().position();
    } else if (timethink > 0) {
        timethink -= 1;
    } else {
        // Counted in frames, so decisions come faster at higher frame rates.
        targetPosition = engine::Vector3(
            static_cast<float>(engine::Random::Range(-kWanderExtent, kWanderExtent)), 0.0f,
            static_cast<float>(engine::Random::Range(-kWanderExtent, kWanderExtent)));
        // 100 to 499 frames, about 1.7 to 8.3 seconds at 60 frames per second. The state drawn
        // next is kRun or kIdle, as 2 is excluded.
        timethink = engine::Random::Range(100, 500);
        state = engine::Random::Range(0, 2);
    }

    // 2. Ground check, before this frame's move.
    isGrounded = CheckGrounded();

    // 3. The wanted direction, level with the animal.
    const engine::Vector3 position = self.position();
    // Without this a height difference would tilt the animal and shorten its level speed.
    targetPosition.y = position.y;
    const engine::Vector3 d = engine::math::Normalize(targetPosition - position);

    // 4. Turn towards it.
    const engine::Quaternion look = engine::math::LookRotation(d, engine::math::kUp);
    // Turns by a share of the remaining angle, about 8% at 60 frames per second; the clamp
    // prevents overshooting in frames longer than 0.2 seconds.
    self.SetRotation(
        engine::math::Lerp(self.rotation(), look, engine::math::Clamp01(kTurnRate * dt)));

    // 5. Clip and running direction by state.
    switch (state) {
        case kRun:
        case kCharge:
            if (anim) anim->CrossFade(RunPose, kFade);
            // With Slip 10 and a frame of 0.02 seconds, a fifth of the gap closes.
            moveDirection += (d - moveDirection) * engine::math::Clamp01(Slip * dt);
            break;
        case kIdle:
            if (anim) anim->CrossFade(IdlePose, kFade);
            moveDirection = engine::math::kZero;
            break;
        case kAttack:
            // A wandering animal can leave kAttack by a reroll and come back; the flag keeps the
            // game over from being raised again.
            if (!isAttakplay) {
                isAttakplay = true;
                if (anim) anim->CrossFade("Attack", kFade);
                moveDirection = engine::math::kZero;
                if (source) source->Play();
                if (EventManager::Instance) EventManager::Instance->onGameOver.Invoke();
            }
            break;
        default:
            break;
    }

    // 6. Within reach of the player: attack from the next frame on.
    if (target && engine::math::Distance(position, target->transform().position()) < kAttackRange)
        state = kAttack;

    // 7. Run and fall.
    if (characterController)
        characterController->Move(engine::Vector3(
            moveDirection.x * Speed * dt, fallvelocity * Speed * dt, moveDirection.z * Speed * dt));
    moveDirection.y = fallvelocity;

    // 8. Never reset on landing: the built-up speed keeps pressing the animal down.
    if (!isGrounded) fallvelocity += GravityMult * -kFallAccel * dt;
}

bool Enemy::CheckGrounded() {
    if (!collider_) collider_ = GetComponent<engine::Collider>();
    // Without a collider the ray has no start, so the animal counts as airborne and its fall speed
    // keeps growing.
    if (!collider_) return false;
    if (characterController && characterController->isGrounded()) return true;
    // The animal's own bone colliders sit right below the centre; they are not ground.
    const engine::Vector3 origin = collider_->bounds().center;
    // All hits are needed, because the nearest may be one of the animal's own colliders with the
    // ground behind it.
    const int count = engine::Physics::RaycastAll(origin, engine::math::kDown, groundHits_,
                                                  DistanceToGround + 0.1f, engine::kAllLayers);
    const engine::Transform& root = transform();
    for (int i = 0; i < count; ++i) {
        const engine::Transform* hit = groundHits_[static_cast<size_t>(i)].transform();
        if (hit && hit != &root && !hit->IsChildOf(root)) return true;
    }
    return false;
}
