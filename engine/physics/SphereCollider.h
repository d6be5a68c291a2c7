// SphereCollider: a sphere; a non-uniform scale uses its largest axis (a sphere stays round).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    struct Def {
        Vector3 center{0.0f};
        float radius = 0.5f;
        bool isTrigger = false;
    };
    SphereCollider();
    explicit SphereCollider(const Def& def);

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace engine
