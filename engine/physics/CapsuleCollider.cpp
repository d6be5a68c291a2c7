/*
 * Stores a capsule's dimensions and axis, and each setter calls ShapeChanged after storing its
 * value.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

CapsuleCollider::CapsuleCollider() : Collider(ColliderType::Capsule) {}

// An axis outside 0 to 2 is pulled to the nearest end, as in SetDirection: 5 becomes 2 and -1
// becomes 0.
CapsuleCollider::CapsuleCollider(const Def& def)
    : Collider(ColliderType::Capsule),
      center_(def.center),
      radius_(def.radius),
      height_(def.height),
      direction_(std::clamp(def.direction, 0, 2)) {
    SetIsTrigger(def.isTrigger);
}

void CapsuleCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

}  // namespace engine
