// CapsuleCollider: a capsule along one local axis. `height` is the whole length,
// caps included; a height below 2 × radius gives a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    enum Direction { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };
    struct Def {
        Vector3 center{0.0f};
        float radius = 0.5f;
        float height = 2.0f;
        int direction = kAxisY;
        bool isTrigger = false;
    };
    CapsuleCollider();
    explicit CapsuleCollider(const Def& def);

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    // 0 = x, 1 = y, 2 = z; other values are clamped.
    int direction() const { return direction_; }
    void SetDirection(int axis);

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = kAxisY;
};

}  // namespace engine
