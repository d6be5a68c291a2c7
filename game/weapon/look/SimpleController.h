// SimpleController: moves its object with four keys, for trying things out on the
// desktop. Forward and back along the object's z, left and right along its x.
#pragma once

#include <string>

#include "engine/core/Component.h"

class SimpleController : public engine::Component {
public:
    float Speed = 5.0f;  // metres per second
    std::string KeyForward = "up";
    std::string KeyBack = "down";
    std::string KeyLeft = "left";
    std::string KeyRight = "right";

    void Update() override;
};
