// Enemy: the behaviour of one animal. It wanders, is provoked by a bullet striking
// the scenery near the player, charges, and attacks within 3 units, which fails the
// level. It keeps to the ground with its own gravity and a ground check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Animation;
class AudioSource;
class CharacterController;
class Collider;
class Transform;
}  // namespace engine

class Enemy : public engine::Component {
public:
    float GravityMult = 1.0f;  // factor on the fall acceleration
    float Slip = 10.0f;        // per second: how fast the run follows the wanted direction
    // The object carrying the animal's animation player (its model).
    engine::Ref<engine::Transform> Myself;
    float Speed = 3.0f;  // running speed in units per second; also scales the fall
    std::vector<engine::AudioClipPtr> footstepSound;
    engine::Vector3 targetPosition{0.0f};  // the point the animal heads for
    int32_t timethink = 0;                 // frames until the next wandering decision
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    bool isAngry = false;           // a bullet on the scenery nearby may provoke it
    float DistanceToGround = 0.1f;  // the ground ray is this + 0.1 units long

    // The behaviour states (see Update).
    static constexpr int32_t kRun = 0;
    static constexpr int32_t kIdle = 1;
    static constexpr int32_t kCharge = 3;
    static constexpr int32_t kAttack = 4;

    void Start() override;
    void Update() override;

private:
    void OnGroundHit();
    engine::Routine CallRoutine();
    bool CheckGrounded();

    float fallvelocity = 0.0f;  // vertical speed factor; negative is down
    engine::Vector3 moveDirection{0.0f};
    int32_t state = kRun;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::GameObject> target;   // the player
    engine::Ref<engine::AudioSource> source;  // plays the animal's call
    engine::Ref<engine::Animation> anim;
    bool isAttack = false;     // provoked: tracks the player from now on
    bool isGrounded = false;   // this frame's ground check
    bool isAttakplay = false;  // the attack has started (once per animal)

    engine::Ref<engine::Collider> collider_;      // the one the ground ray starts from
    std::vector<engine::RaycastHit> groundHits_;  // kept so the ground ray never allocates
    bool warnedNoPlayer_ = false;
};
