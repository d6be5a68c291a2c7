// AS_rotation: a constant spin about the object's own axes (propellers, signs,
// showcase pieces).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class AS_rotation : public engine::Component {
public:
    engine::Vector3 Speed{0.0f};  // degrees per frame about x, y and z (not per second)

    void Update() override;
};
