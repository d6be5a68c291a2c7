#include "game/weapon/actioncam/FilmedAnimal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/components/MeshRenderer.h"

namespace math = engine::math;
using engine::Vector3;

void FilmedAnimal::Watch(engine::GameObject& root) {
    if (watching_ && root_.Get() == &root) return;  // several reports of one shot
    engine::Bounds box;
    box.extents = Vector3(-1.0f);
    // Once a shot, not every step: an animal has a dozen parts.
    for (const engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Bounds b = r->bounds();
        if (b.empty()) continue;
        box.Encapsulate(b.min());
        box.Encapsulate(b.max());
    }
    if (box.empty()) return;
    root_ = &root;
    measured_ = box;
    measuredAt_ = lastRoot_ = root.transform().position();
    watching_ = true;
}

void FilmedAnimal::Forget() {
    root_.Reset();
    watching_ = false;
}

engine::Bounds FilmedAnimal::box() const {
    // A killed animal is switched off and its corpse lies where it fell.
    if (root_ && root_->activeInHierarchy()) lastRoot_ = root_->transform().position();
    engine::Bounds b = measured_;
    b.center += lastRoot_ - measuredAt_;
    return b;
}

float FilmedAnimal::clearance() const {
    const Vector3 size = measured_.size();
    const float largest = std::max({size.x, size.y, size.z});
    return kClearance * std::max(largest / kReferenceSize, 0.5f);
}

Vector3 FilmedAnimal::KeepClear(const Vector3& point) const {
    if (!watching_) return point;
    const engine::Bounds b = box();
    const Vector3 lo = b.min(), hi = b.max();
    const Vector3 closest(math::Clamp(point.x, lo.x, hi.x), math::Clamp(point.y, lo.y, hi.y),
                          math::Clamp(point.z, lo.z, hi.z));
    const float need = clearance();
    Vector3 away = point - closest;
    float gap = math::Magnitude(away);
    if (gap >= need) return point;
    if (gap < 1e-4f) {
        // Inside the box: out the way it came in, from the box's centre.
        away = point - b.center;
        gap = math::Magnitude(away);
        if (gap < 1e-4f) away = math::kUp;
        const Vector3 dir = math::Normalize(away);
        // From the centre, the box's half size along that way, then the clearance.
        const Vector3 e = b.extents;
        const float reach = std::abs(dir.x) * e.x + std::abs(dir.y) * e.y + std::abs(dir.z) * e.z;
        return b.center + dir * (reach + need);
    }
    return closest + away / gap * need;
}
