// CharacterMotor: walks, jumps and drops the player's capsule on the engine's
// character controller: speed ellipse, acceleration limits, gravity, variable
// jump height, sliding down steep ground and riding moving platforms. Sends
// "OnJump", "OnFall", "OnLand" and "OnExternalVelocity" to its own object.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/CharacterController.h"

namespace engine {
struct ControllerColliderHit;
}

enum class MovementTransferOnJump {
    None = 0,          // the platform's motion is not kept after leaving it
    InitTransfer = 1,  // its velocity at take-off is kept
    PermaTransfer = 2,
    PermaLocked = 3,  // the rig keeps moving with the platform even in the air
};

class CharacterMotor : public engine::Component {
public:
    // A speed factor by slope angle (degrees), piecewise linear between its keys.
    struct SlopeCurve {
        struct Key {
            float angle;
            float value;
        };
        std::vector<Key> keys;  // sorted by angle
        float Evaluate(float angle) const;
    };

    struct CharacterMotorMovement {
        engine::CollisionFlags collisionFlags = engine::CollisionFlags::None;
        engine::Vector3 velocity{0.0f};       // m/s
        engine::Vector3 frameVelocity{0.0f};  // platform velocity carried since leaving it
        engine::Vector3 hitPoint{0.0f};
        engine::Vector3 lastHitPoint{std::numeric_limits<float>::infinity(), 0.0f, 0.0f};
    };

    struct CharacterMotorJumping {
        bool enabled = true;
        float baseHeight = 1.6f;   // metres reached by a tap
        float extraHeight = 1.6f;  // more metres while the button is held
        float perpAmount = 2.0f;   // how far the jump leans towards the ground normal
        float steepPerpAmount = 1.5f;
        bool jumping = false;
        bool holdingJumpButton = false;
        double lastStartTime = 0.0;
        double lastButtonDownTime = -100.0;
        engine::Vector3 jumpDir{0.0f, 1.0f, 0.0f};
    };

    struct CharacterMotorMovingPlatform {
        bool enabled = true;
        MovementTransferOnJump movementTransfer = MovementTransferOnJump::PermaTransfer;
        engine::Ref<engine::Transform> hitPlatform;
        engine::Ref<engine::Transform> activePlatform;
        engine::Vector3 activeLocalPoint{0.0f};
        engine::Vector3 activeGlobalPoint{0.0f};
        engine::Quaternion activeLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
        engine::Quaternion activeGlobalRotation{1.0f, 0.0f, 0.0f, 0.0f};
        engine::Matrix4 lastMatrix{1.0f};
        engine::Vector3 platformVelocity{0.0f};
        bool newPlatform = false;
    };

    struct CharacterMotorSliding {
        bool enabled = true;
        float slidingSpeed = 15.0f;    // m/s down a too-steep slope
        float sidewaysControl = 1.0f;  // share of the input across the slope
        float speedControl = 0.4f;     // share of the input along the slope
    };

    // --- Editor values ---
    bool canControl = true;
    bool usePhysicsStep = true;  // run every physics step rather than every frame
    float maxForwardSpeed = 5.0f;
    float maxSidewaysSpeed = 5.0f;
    float maxBackwardsSpeed = 5.0f;
    float boostMults = 1.0f;  // run factor on the speed ellipse
    SlopeCurve slopeSpeedMultiplier{{{-90.0f, 1.0f}, {0.0f, 1.0f}, {90.0f, 0.0f}}};
    float maxGroundAcceleration = 30.0f;  // m/s²
    float maxAirAcceleration = 20.0f;
    float gravity = 10.0f;  // m/s²
    float maxFallSpeed = 20.0f;

    // --- Input and state ---
    engine::Vector3 inputMoveDirection{0.0f};  // world direction, length up to 1
    bool inputJump = false;
    bool grounded = true;
    engine::Vector3 groundNormal{0.0f};

    CharacterMotorMovement movement;
    CharacterMotorJumping jumping;
    CharacterMotorMovingPlatform movingPlatform;
    CharacterMotorSliding sliding;

    // --- Lifecycle ---
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

    // --- Operations ---
    // Throws the rig: it leaves the ground with this velocity (m/s).
    void SetVelocity(const engine::Vector3& velocity);
    void SetControllable(bool controllable) { canControl = controllable; }
    bool IsJumping() const { return jumping.jumping; }
    bool IsSliding() const;
    bool IsTouchingCeiling() const;
    bool IsGrounded() const { return grounded; }
    // The ground under the rig is steeper than the controller's slope limit.
    bool TooSteep() const;
    engine::Vector3 GetDirection() const { return inputMoveDirection; }
    // Take-off speed (m/s) that reaches `height` metres under this motor's gravity.
    float CalculateJumpVerticalSpeed(float height) const;
    float GetMaxAcceleration(bool isGrounded) const {
        return isGrounded ? maxGroundAcceleration : maxAirAcceleration;
    }
    // Largest speed (m/s) in a local direction: an ellipse with the forward or
    // backward speed on z and the sideways speed on x.
    float MaxSpeedInDirection(const engine::Vector3& desiredMovementDirection) const;

    engine::CharacterController* controller() const { return controller_.Get(); }

private:
    void UpdateFunction();
    engine::Vector3 ApplyInputVelocityChange(engine::Vector3 velocity);
    engine::Vector3 ApplyGravityAndJumping(engine::Vector3 velocity);
    engine::Vector3 GetDesiredHorizontalVelocity() const;
    engine::Vector3 AdjustGroundVelocityToNormal(const engine::Vector3& hVelocity,
                                                 const engine::Vector3& normal) const;
    bool IsGroundedTest() const { return groundNormal.y > 0.01f; }
    bool MoveWithPlatform() const;
    void Send(const char* message, bool requireReceiver = false);

    engine::Ref<engine::CharacterController> controller_;
    engine::Vector3 lastGroundNormal{0.0f};
};
