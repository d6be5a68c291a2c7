/*
 * Stores a box's centre and size, and each setter calls ShapeChanged once the new value is in
 * place.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

BoxCollider::BoxCollider() : Collider(ColliderType::Box) {}

BoxCollider::BoxCollider(const Def& def)
    : Collider(ColliderType::Box), center_(def.center), size_(def.size) {
    SetIsTrigger(def.isTrigger);
}

void BoxCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    ShapeChanged();
}

}  // namespace engine
