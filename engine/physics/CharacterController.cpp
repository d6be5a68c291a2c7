/*
 * Turns requests to walk or move into displacements that the physics world carries out for the
 * capsule. SimpleMove builds a motion from speed and gravity and hands it to Move, which passes it
 * to the world holding the collider's record. Nothing here writes flags_, so isGrounded answers
 * from what the world stored there. The setters of centre, radius and height report a shape
 * change; the other three only store a bounded value.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/util/Log.h"

namespace engine {

CharacterController::CharacterController() : Collider(ColliderType::Controller) {}

CharacterController::CharacterController(const Def& def)
    : Collider(ColliderType::Controller), def_(def) {}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    physics_detail::ColliderRec* r = rec();
    if (!r) {
        Log::Error("CharacterController.Move on '{}': the controller is not enabled and active; "
                   "enable it before moving it",
                   gameObject().name());
        return CollisionFlags::None;
    }
    return r->world->MoveController(*this, motion);
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = Time::deltaTime();
    const Vector3 g = Physics::gravity();
    // The fall speed builds up only in the air; on the ground gravity just keeps the
    // controller pressed down for one step.
    if (isGrounded())
        simpleFallSpeed_ = 0.0f;
    else
        simpleFallSpeed_ += g.y * dt;
    // On the ground with gravity -9.81 and dt 0.02, y is (0 - 0.1962) × 0.02, about -0.004 m.
    Vector3 motion(speed.x * dt, (simpleFallSpeed_ + g.y * dt) * dt, speed.z * dt);
    Move(motion);
    // Asked again because Move may have changed the flags that the test above read.
    return isGrounded();
}

void CharacterController::SetCenter(const Vector3& c) {
    def_.center = c;
    ShapeChanged();
}

void CharacterController::SetRadius(float r) {
    def_.radius = std::max(r, 0.0f);
    ShapeChanged();
}

void CharacterController::SetHeight(float h) {
    def_.height = std::max(h, 0.0f);
    ShapeChanged();
}

void CharacterController::SetStepOffset(float s) {
    def_.stepOffset = std::max(s, 0.0f);
}

void CharacterController::SetSlopeLimit(float degrees) {
    def_.slopeLimit = std::clamp(degrees, 0.0f, 180.0f);
}

void CharacterController::SetSkinWidth(float s) {
    def_.skinWidth = std::max(s, 0.0001f);
}

}  // namespace engine
