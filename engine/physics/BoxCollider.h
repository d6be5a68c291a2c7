// BoxCollider: an oriented box, `size` metres across in the object's local space.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    struct Def {
        Vector3 center{0.0f};  // local space, scaled with the object
        Vector3 size{1.0f};
        bool isTrigger = false;
    };
    BoxCollider();
    explicit BoxCollider(const Def& def);

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);

private:
    Vector3 center_{0.0f};
    Vector3 size_{1.0f};
};

}  // namespace engine
