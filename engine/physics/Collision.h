// Collision: what OnCollisionEnter is told about a new contact between two colliders.
#pragma once

#include <array>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point{0.0f};
    // Points out of the other collider, towards the receiving one.
    Vector3 normal{0.0f};
    float separation = 0.0f;  // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Seen from the component that receives it: `collider` is the other side. The
// pointers are valid for the duration of the callback only.
struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
    // Velocity of the other body minus this body's, just before the step that made contact.
    Vector3 relativeVelocity{0.0f};
    int contactCount = 0;
    std::array<ContactPoint, kMaxContacts> contacts{};

    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
    // The first contact's normal (zero without contacts).
    Vector3 normal() const { return contactCount > 0 ? contacts[0].normal : Vector3(0.0f); }
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
