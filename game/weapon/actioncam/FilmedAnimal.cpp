/*
 * Turns an animal's mesh bounds into one box and pushes camera points out of it. Watch must
 * succeed before KeepClear moves anything, and it fixes the clearance for that shot. Later calls
 * re-measure through box(), which picks the live animal or its corpse and falls back on the last
 * good box.
 */
#include "game/weapon/actioncam/FilmedAnimal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/components/MeshRenderer.h"
#include "game/level/DamageManager.h"

namespace math = engine::math;
using engine::Vector3;

bool FilmedAnimal::Measure(engine::GameObject& body, engine::Bounds& box) const {
    // The part list is gathered again only when the body differs from the last one measured, as
    // when the corpse replaces the animal.
    if (partsOf_.Get() != &body) {
        partsOf_ = &body;
        parts_.clear();
        for (engine::MeshRenderer* r : body.GetComponentsInChildren<engine::MeshRenderer>())
            parts_.emplace_back(r);
    }
    box.extents = Vector3(-1.0f);
    // Each part keeps its bounds until its pose changes.
    for (const engine::Ref<engine::MeshRenderer>& r : parts_) {
        if (!r) continue;
        const engine::Bounds b = r->bounds();
        if (b.empty()) continue;
        box.Encapsulate(b.min());
        box.Encapsulate(b.max());
    }
    return !box.empty();
}

void FilmedAnimal::Watch(engine::GameObject& root) {
    if (watching_ && root_.Get() == &root) return;  // several reports of one shot
    engine::Bounds box;
    if (!Measure(root, box)) return;
    root_ = &root;
    damage_ = root.GetComponent<DamageManager>();
    last_ = box;
    const Vector3 size = box.size();
    const float largest = std::max({size.x, size.y, size.z});
    // Across 2 m the clearance is 1.5, across 4 m it is 3.0; the 0.5 floor keeps it at 0.75 or
    // more for anything under 1 m.
    clearance_ = kClearance * std::max(largest / kReferenceSize, 0.5f);
    watching_ = true;
}

void FilmedAnimal::Forget() {
    root_.Reset();
    partsOf_.Reset();
    parts_.clear();
    damage_.Reset();
    watching_ = false;
}

engine::Bounds FilmedAnimal::box() const {
    // A killed animal is switched off and its corpse lies in its place.
    engine::GameObject* body = nullptr;
    if (root_ && root_->activeInHierarchy())
        body = root_.Get();
    else if (damage_ && damage_->corpse())
        body = damage_->corpse().Get();
    engine::Bounds now;
    if (body && Measure(*body, now)) last_ = now;
    return last_;
}

float FilmedAnimal::clearance() const {
    return clearance_;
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
        // This is how far the box extends along `dir`, so the result clears its corners too:
        // straight up with a half height of 0.5 and a clearance of 1.5, the point lands 2.0 above
        // the centre.
        const float reach = std::abs(dir.x) * e.x + std::abs(dir.y) * e.y + std::abs(dir.z) * e.z;
        return b.center + dir * (reach + need);
    }
    return closest + away / gap * need;
}
