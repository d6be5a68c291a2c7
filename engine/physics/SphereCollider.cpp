/*
 * Stores a sphere's centre and radius; the setters write the value before calling ShapeChanged(),
 * so the change is announced with the new data in place.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

SphereCollider::SphereCollider() : Collider(ColliderType::Sphere) {}

SphereCollider::SphereCollider(const Def& def)
    : Collider(ColliderType::Sphere), center_(def.center), radius_(def.radius) {
    SetIsTrigger(def.isTrigger);
}

void SphereCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

}  // namespace engine
