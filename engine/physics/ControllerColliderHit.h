// ControllerColliderHit: a contact a CharacterController made while it moved.
#pragma once

#include "engine/math/Math.h"

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Passed to OnControllerColliderHit on the controller's object; pointers are valid
// for the duration of the callback.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;  // what was hit
    Vector3 point{0.0f};           // world space, on the surface hit
    Vector3 normal{0.0f};          // unit, out of the surface hit
    Vector3 moveDirection{0.0f};   // unit direction of the pass that made the contact
    float moveLength = 0.0f;       // metres that pass had travelled when it hit

    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;  // the hit collider's object
    Transform* transform() const;
};

}  // namespace engine
