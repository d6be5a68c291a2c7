/*
 * Walks, slides, jumps and rides platforms with a CharacterController. One step, run per frame or
 * per physics step, turns the last velocity into a new one through input, then gravity and
 * jumping, and moves the capsule by it. During that move OnControllerColliderHit reports the
 * ground normal and the platform underfoot, which decide whether the rig has landed or fallen. The
 * velocity kept for the next step is derived from the distance really covered, so walls and floors
 * slow the rig by themselves.
 */
#include "game/weapon/look/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/util/Log.h"

namespace {

using engine::Vector3;
namespace math = engine::math;

Vector3 Horizontal(const Vector3& v) {
    return {v.x, 0.0f, v.z};
}

Vector3 PointOf(const engine::Matrix4& m, const Vector3& p) {
    return Vector3(m * engine::Vector4(p, 1.0f));
}

// Turns `from` towards `to` by the fraction t of the angle between them (t clamped
// to [0, 1]; lengths are blended too).
Vector3 SlerpDirection(const Vector3& from, const Vector3& to, float t) {
    t = math::Clamp01(t);
    const float lenFrom = math::Magnitude(from);
    const float lenTo = math::Magnitude(to);
    const Vector3 a = math::Normalize(from);
    const Vector3 b = math::Normalize(to);
    // A zero vector has no direction to turn, for instance a ground normal when nothing was
    // touched, so the blend is linear.
    if (a == Vector3(0.0f) || b == Vector3(0.0f)) return math::Lerp(from, to, t);
    const float cosTheta = math::Clamp(math::Dot(a, b), -1.0f, 1.0f);
    const float theta = std::acos(cosTheta);
    const float length = lenFrom + (lenTo - lenFrom) * t;
    // Nearly equal directions would make sin(theta) close to zero and the divisions below
    // unstable.
    if (theta < 1e-5f) return math::Normalize(math::Lerp(a, b, t)) * length;
    const float s = std::sin(theta);
    const Vector3 dir = a * (std::sin((1.0f - t) * theta) / s) + b * (std::sin(t * theta) / s);
    return math::Normalize(dir) * length;
}

}  // namespace

// Keys must be in ascending order of angle. Between two keys the value is interpolated, outside
// them the end values hold: keys (0, 1) and (90, 0) give 0.5 at 45. An empty curve changes
// nothing, as it returns 1.
float CharacterMotor::SlopeCurve::Evaluate(float angle) const {
    if (keys.empty()) return 1.0f;
    if (angle <= keys.front().angle) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (angle <= keys[i].angle) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.angle - a.angle;
            const float t = span > 0.0f ? (angle - a.angle) / span : 1.0f;
            return a.value + (b.value - a.value) * t;
        }
    }
    return keys.back().value;
}

void CharacterMotor::Awake() {
    controller_ = GetComponent<engine::CharacterController>();
    if (!controller_)
        engine::Log::Error("CharacterMotor on '{}': no CharacterController on the object; add "
                           "one so the motor has a capsule to move",
                           gameObject().name());
}

void CharacterMotor::Update() {
    if (!usePhysicsStep) UpdateFunction();
}

// The platform is measured before the motor step, so a jump in that step passes on its current
// velocity.
void CharacterMotor::FixedUpdate() {
    const float dt = engine::Time::deltaTime();
    if (movingPlatform.enabled) {
        if (movingPlatform.activePlatform) {
            // Velocity is the travel of the contact point over one step, so a turning platform
            // counts too: 0.1 units in 0.02 s is 5 units per second. Right after a change of
            // platform lastMatrix dates from the contact and not from a full step ago, so that
            // step is left out.
            if (!movingPlatform.newPlatform && dt > 0.0f) {
                const engine::Matrix4 now = movingPlatform.activePlatform->localToWorldMatrix();
                movingPlatform.platformVelocity =
                    (PointOf(now, movingPlatform.activeLocalPoint) -
                     PointOf(movingPlatform.lastMatrix, movingPlatform.activeLocalPoint)) /
                    dt;
            }
            movingPlatform.lastMatrix = movingPlatform.activePlatform->localToWorldMatrix();
            movingPlatform.newPlatform = false;
        } else {
            movingPlatform.platformVelocity = Vector3(0.0f);
        }
    }
    if (usePhysicsStep) UpdateFunction();
}

void CharacterMotor::UpdateFunction() {
    engine::CharacterController* cc = controller_.Get();
    if (!cc) return;
    const float dt = engine::Time::deltaTime();
    // A paused frame (frame-driven motor under time scale 0) moves nothing, and the
    // velocity below is a displacement divided by this step.
    if (!(dt > 0.0f)) return;
    engine::Transform& tr = transform();

    // Works on a copy, since GetDesiredHorizontalVelocity still reads the last achieved velocity
    // from movement. Input comes before jumping because it cuts upward speed on the ground and
    // would cancel a fresh jump.
    Vector3 velocity = movement.velocity;
    velocity = ApplyInputVelocityChange(velocity);
    velocity = ApplyGravityAndJumping(velocity);

    if (MoveWithPlatform()) {
        engine::Transform& platform = *movingPlatform.activePlatform;
        // The local point was stored at the end of the last step; where the platform has taken it
        // since is how far the rig must be carried.
        const Vector3 newGlobalPoint = platform.TransformPoint(movingPlatform.activeLocalPoint);
        const Vector3 moveDistance = newGlobalPoint - movingPlatform.activeGlobalPoint;
        if (moveDistance != Vector3(0.0f)) cc->Move(moveDistance);
        // Only the turn about the vertical is taken over: the rig stays upright.
        const engine::Quaternion newGlobalRotation =
            platform.rotation() * movingPlatform.activeLocalRotation;
        const engine::Quaternion rotationDiff =
            newGlobalRotation * math::Inverse(movingPlatform.activeGlobalRotation);
        const float yRotation = math::EulerAngles(rotationDiff).y;
        if (yRotation != 0.0f) tr.Rotate(Vector3(0.0f, yRotation, 0.0f));
    }

    // Read after the platform has carried the rig, so that ride is not counted as the rig's own
    // velocity.
    const Vector3 lastPosition = tr.position();
    Vector3 currentMovementOffset = velocity * dt;
    // Pushing down by at least the step offset keeps the rig on the ground over
    // bumps and down gentle slopes instead of hopping off every crest.
    const float pushDownOffset =
        std::max(cc->stepOffset(), math::Magnitude(Horizontal(currentMovementOffset)));
    // With a step offset of 0.3 and 0.1 of sideways travel the push is 0.3. A jump has already
    // cleared grounded and is not pressed down.
    if (grounded) currentMovementOffset -= pushDownOffset * math::kUp;

    // Both are filled in by OnControllerColliderHit while Move runs, so they must be cleared just
    // before it.
    movingPlatform.hitPlatform.Reset();
    groundNormal = Vector3(0.0f);
    movement.collisionFlags = cc->Move(currentMovementOffset);
    movement.lastHitPoint = movement.hitPoint;
    lastGroundNormal = groundNormal;

    // When nothing was hit the old platform stays active, so its velocity is still tracked in the
    // air and PermaLocked can go on carrying the rig.
    if (movingPlatform.enabled && movingPlatform.activePlatform != movingPlatform.hitPlatform) {
        if (movingPlatform.hitPlatform) {
            movingPlatform.activePlatform = movingPlatform.hitPlatform;
            movingPlatform.lastMatrix = movingPlatform.hitPlatform->localToWorldMatrix();
            movingPlatform.newPlatform = true;
        }
    }

    // What the world actually allowed, but never more sideways than was asked for.
    const Vector3 oldHVelocity = Horizontal(velocity);
    movement.velocity = (tr.position() - lastPosition) / dt;
    const Vector3 newHVelocity = Horizontal(movement.velocity);
    // With no sideways speed asked for, any sideways shift is dropped; this also avoids dividing
    // by zero below.
    if (oldHVelocity == Vector3(0.0f)) {
        movement.velocity = Vector3(0.0f, movement.velocity.y, 0.0f);
    } else {
        // Share of the requested speed that was achieved along its own direction. Asking for 4 and
        // getting 1 against a wall gives 0.25 and keeps 1; sliding along the wall at right angles
        // to the request adds nothing.
        const float projected =
            math::Dot(newHVelocity, oldHVelocity) / math::SqrMagnitude(oldHVelocity);
        movement.velocity =
            oldHVelocity * math::Clamp01(projected) + movement.velocity.y * math::kUp;
    }
    // The push-down makes the measured drop far larger than the real fall speed: sinking 0.1 in
    // 0.02 s reads as -5 even if velocity.y was -0.2, so the intended value is put back.
    if (movement.velocity.y < velocity.y - 0.001f) {
        if (movement.velocity.y < 0.0f)
            movement.velocity.y = velocity.y;  // falling: the ground stopped it, not gravity
        else
            jumping.holdingJumpButton = false;  // bumped the head: the jump is over
    }

    // Messages go out on a change of state only. A jump cleared grounded earlier in the step, so
    // it sends OnJump without an OnFall.
    if (grounded && !IsGroundedTest()) {
        grounded = false;
        if (movingPlatform.enabled &&
            (movingPlatform.movementTransfer == MovementTransferOnJump::InitTransfer ||
             movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer)) {
            // Stepping off a moving platform keeps its speed, as a jump does; frameVelocity lets
            // PermaTransfer hold on to it during the flight.
            movement.frameVelocity = movingPlatform.platformVelocity;
            movement.velocity += movingPlatform.platformVelocity;
        }
        Send("OnFall");
        // The push-down found no ground: undo it so walking off a ledge does not snap.
        tr.SetPosition(tr.position() + pushDownOffset * math::kUp);
    } else if (!grounded && IsGroundedTest()) {
        grounded = true;
        jumping.jumping = false;
        Send("OnLand");
    }

    // Stores the contact for the next step, so it must follow the last change of position. The
    // point is the centre of the capsule's lower sphere: centre height 1, height 2 and radius 0.5
    // put it 0.5 above the rig's origin.
    if (MoveWithPlatform()) {
        engine::Transform& platform = *movingPlatform.activePlatform;
        movingPlatform.activeGlobalPoint =
            tr.position() + math::kUp * (cc->center().y - cc->height() * 0.5f + cc->radius());
        movingPlatform.activeLocalPoint =
            platform.InverseTransformPoint(movingPlatform.activeGlobalPoint);
        movingPlatform.activeGlobalRotation = tr.rotation();
        movingPlatform.activeLocalRotation =
            math::Inverse(platform.rotation()) * movingPlatform.activeGlobalRotation;
    }
}

// Finds the velocity that input or a slide asks for and moves the current one towards it, no
// faster than the acceleration allows. Without control it clears inputMoveDirection itself, so the
// caller has to set the direction again afterwards.
Vector3 CharacterMotor::ApplyInputVelocityChange(Vector3 velocity) {
    if (!canControl) inputMoveDirection = Vector3(0.0f);

    Vector3 desiredVelocity;
    if (grounded && TooSteep()) {
        // The horizontal part of the normal points downhill. Input along it is weighted by
        // speedControl, input across it by sidewaysControl: at slidingSpeed 10 and speedControl
        // 0.4, full input downhill gives 14 and uphill 6.
        desiredVelocity = math::Normalize(Horizontal(groundNormal));
        const Vector3 projectedMoveDir = math::Project(inputMoveDirection, desiredVelocity);
        desiredVelocity = desiredVelocity + projectedMoveDir * sliding.speedControl +
                          (inputMoveDirection - projectedMoveDir) * sliding.sidewaysControl;
        desiredVelocity *= sliding.slidingSpeed;
    } else {
        desiredVelocity = GetDesiredHorizontalVelocity();
    }

    if (movingPlatform.enabled &&
        movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer) {
        // The speed taken from the platform becomes part of the target; otherwise steering would
        // brake it away in the air.
        desiredVelocity += movement.frameVelocity;
        desiredVelocity.y = 0.0f;
    }

    if (grounded)
        desiredVelocity = AdjustGroundVelocityToNormal(desiredVelocity, groundNormal);
    else
        desiredVelocity.y = velocity.y;  // in the air only the horizontal part is steered

    // Caps the change per step: an acceleration of 20 over 0.02 s allows 0.4 units per second.
    const float maxVelocityChange = GetMaxAcceleration(grounded) * engine::Time::deltaTime();
    Vector3 change = desiredVelocity - velocity;
    if (math::SqrMagnitude(change) > maxVelocityChange * maxVelocityChange)
        change = math::Normalize(change) * maxVelocityChange;
    // On the ground the change is friction and applies without control; in the air
    // an uncontrolled rig keeps its momentum.
    if (grounded || canControl) velocity += change;
    // Upward speed left over from following a slope would lift the rig off the ground.
    if (grounded) velocity.y = std::min(velocity.y, 0.0f);
    return velocity;
}

Vector3 CharacterMotor::ApplyGravityAndJumping(Vector3 velocity) {
    const double now = engine::Time::time();
    const float dt = engine::Time::deltaTime();
    // A time of -100 means that no press is waiting. The press is stamped once while the button
    // stays down, and letting go erases it, so a jump buffered in the air needs the button still
    // held at landing. Pressed at 5.00, it works on landing at 5.15 but not at 5.30.
    if (!inputJump || !canControl) {
        jumping.holdingJumpButton = false;
        jumping.lastButtonDownTime = -100.0;
    }
    if (inputJump && jumping.lastButtonDownTime < 0.0 && canControl)
        jumping.lastButtonDownTime = now;

    if (grounded) {
        velocity.y = std::min(0.0f, velocity.y) - gravity * dt;
    } else {
        velocity.y -= 2.0f * gravity * dt;
        // Holding the button carries the jump higher, for a limited time.
        if (jumping.jumping && jumping.holdingJumpButton) {
            // The hold lasts extraHeight divided by the take-off speed: 2 / 4 gives half a second.
            // In that time an upright jump gets back half of the doubled gravity above.
            const float rise = CalculateJumpVerticalSpeed(jumping.baseHeight);
            if (rise > 0.0f && now < jumping.lastStartTime + jumping.extraHeight / rise)
                velocity += jumping.jumpDir * gravity * dt;
        }
        velocity.y = std::max(velocity.y, -maxFallSpeed);
    }

    if (grounded) {
        // A press up to 0.2 s before touching down still counts.
        if (jumping.enabled && canControl && now - jumping.lastButtonDownTime < 0.2) {
            grounded = false;
            jumping.jumping = true;
            jumping.lastStartTime = now;
            jumping.lastButtonDownTime = -100.0;
            jumping.holdingJumpButton = true;
            // Leans the jump from straight up towards the ground normal: an amount of 0.5 on a 30
            // degree slope tilts it by 15 degrees, and 0 keeps it vertical.
            jumping.jumpDir = SlerpDirection(
                math::kUp, groundNormal, TooSteep() ? jumping.steepPerpAmount : jumping.perpAmount);
            // Clears the gravity added above, so the take-off speed does not depend on the earlier
            // vertical speed.
            velocity.y = 0.0f;
            velocity += jumping.jumpDir * CalculateJumpVerticalSpeed(jumping.baseHeight);
            if (movingPlatform.enabled &&
                (movingPlatform.movementTransfer == MovementTransferOnJump::InitTransfer ||
                 movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer)) {
                movement.frameVelocity = movingPlatform.platformVelocity;
                velocity += movingPlatform.platformVelocity;
            }
            Send("OnJump");
        } else {
            jumping.holdingJumpButton = false;
        }
    }
    return velocity;
}

// Called by contacts during Move. Contacts met while moving down count as ground, and a later one
// replaces an earlier one only if it faces further up, so a floor wins over a steep edge touched
// in the same move. Two hit points count as the same spot within about 0.03 units, as the limit
// applies to the squared distance. Landing also ends the velocity carried over from a platform.
void CharacterMotor::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    if (hit.normal.y > 0.0f && hit.normal.y > groundNormal.y && hit.moveDirection.y < 0.0f) {
        // A contact at the same spot as last step keeps last step's normal, so an
        // edge of the capsule grazing a corner does not flicker the slope.
        if (math::SqrMagnitude(hit.point - movement.lastHitPoint) > 0.001f ||
            lastGroundNormal == Vector3(0.0f))
            groundNormal = hit.normal;
        else
            groundNormal = lastGroundNormal;
        if (hit.collider) movingPlatform.hitPlatform = &hit.collider->transform();
        movement.hitPoint = hit.point;
        movement.frameVelocity = Vector3(0.0f);
    }
}

// Clearing grounded makes the next step treat the rig as airborne, without the push-down or the
// cut of upward speed that would swallow a launch.
void CharacterMotor::SetVelocity(const Vector3& velocity) {
    grounded = false;
    movement.velocity = velocity;
    movement.frameVelocity = Vector3(0.0f);
    Send("OnExternalVelocity", true);
}

bool CharacterMotor::IsSliding() const {
    return grounded && sliding.enabled && TooSteep();
}

bool CharacterMotor::IsTouchingCeiling() const {
    return engine::HasFlag(movement.collisionFlags, engine::CollisionFlags::Above);
}

bool CharacterMotor::TooSteep() const {
    const float limit = controller_ ? controller_->slopeLimit() : 45.0f;
    // The y of a unit normal is the cosine of the slope. With a limit of 45 the bound is 0.707: a
    // 30 degree slope (0.866) can be walked, one of 60 degrees (0.5) is too steep.
    return groundNormal.y <= std::cos(limit * math::kDeg2Rad);
}

// Solves v * v = 2 * gravity * height: height 1.25 and gravity 10 give 5. Negative products count
// as 0, so the root stays valid.
float CharacterMotor::CalculateJumpVerticalSpeed(float height) const {
    return std::sqrt(std::max(0.0f, 2.0f * height * gravity));
}

// Takes a direction in the rig's own space and returns the radius of a speed ellipse there. With 5
// sideways and 10 forward, straight ahead gives 10 and a 45 degree diagonal about 6.3. Speeds that
// are zero or negative return 0 before they can become a divisor.
float CharacterMotor::MaxSpeedInDirection(const Vector3& desiredMovementDirection) const {
    if (desiredMovementDirection == Vector3(0.0f)) return 0.0f;
    if (!(maxSidewaysSpeed > 0.0f)) return 0.0f;
    const float zAxisEllipseMultiplier =
        (desiredMovementDirection.z > 0.0f ? maxForwardSpeed : maxBackwardsSpeed) /
        maxSidewaysSpeed;
    if (!(zAxisEllipseMultiplier > 0.0f)) return 0.0f;
    const Vector3 temp = math::Normalize(Vector3(
        desiredMovementDirection.x, 0.0f, desiredMovementDirection.z / zAxisEllipseMultiplier));
    const float length =
        math::Magnitude(Vector3(temp.x, 0.0f, temp.z * zAxisEllipseMultiplier)) * maxSidewaysSpeed;
    // The run key scales the whole ellipse.
    return length * boostMults;
}

Vector3 CharacterMotor::GetDesiredHorizontalVelocity() const {
    const engine::Transform& tr = transform();
    // The length of the input survives the conversion, so a half-pushed stick yields half the
    // speed.
    const Vector3 desiredLocalDirection = tr.InverseTransformDirection(inputMoveDirection);
    float maxSpeed = MaxSpeedInDirection(desiredLocalDirection);
    if (grounded) {
        // The slope is taken from the direction of actual travel, positive when climbing, so the
        // curve can treat uphill and downhill differently.
        const float slopeSin = math::Clamp(math::Normalize(movement.velocity).y, -1.0f, 1.0f);
        const float movementSlopeAngle = std::asin(slopeSin) * math::kRad2Deg;
        maxSpeed *= slopeSpeedMultiplier.Evaluate(movementSlopeAngle);
    }
    return tr.TransformDirection(desiredLocalDirection * maxSpeed);
}

// Two cross products tilt the velocity into the ground plane, keeping heading and length: speed 6
// straight up a 30 degree slope becomes about 5.2 forward and 3 up. Zero input stays zero.
Vector3 CharacterMotor::AdjustGroundVelocityToNormal(const Vector3& hVelocity,
                                                     const Vector3& normal) const {
    const Vector3 sideways = math::Cross(math::kUp, hVelocity);
    return math::Normalize(math::Cross(sideways, normal)) * math::Magnitude(hVelocity);
}

// In the air only PermaLocked goes on following the platform; otherwise the rig must be standing
// on it.
bool CharacterMotor::MoveWithPlatform() const {
    return movingPlatform.enabled &&
           (grounded || movingPlatform.movementTransfer == MovementTransferOnJump::PermaLocked) &&
           static_cast<bool>(movingPlatform.activePlatform);
}

// Delivers a message to the rig's own object; an unanswered one is logged only if the caller
// requires a receiver, as SetVelocity does.
void CharacterMotor::Send(const char* message, bool requireReceiver) {
    const bool answered = gameObject().SendMessage(message);
    if (requireReceiver && !answered)
        engine::Log::Debug("CharacterMotor on '{}': nobody answered \"{}\"; add a component that "
                           "handles it or stop sending it",
                           gameObject().name(), message);
}
