// RaycastHit: one hit of a ray cast: where, which surface and which collider.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0.0f};    // world space
    Vector3 normal{0.0f};   // unit, world space, pointing out of the surface hit
    float distance = 0.0f;  // from the ray origin, metres
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the body the collider belongs to, if any

    // The collider's own object and transform (not the body's: a bone collider of a
    // ragdoll reports the bone). Null once the collider is gone.
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
