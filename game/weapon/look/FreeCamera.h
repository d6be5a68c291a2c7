// FreeCamera: a fly-through camera for looking at a scene on the desktop. The
// "Vertical" and "Horizontal" axes fly along the view and across it.
#pragma once

#include <string>

#include "engine/core/Component.h"

class FreeCamera : public engine::Component {
public:
    float Speed = 10.0f;                 // metres per second
    std::string FastKey = "left shift";  // doubles the speed while held

    void Update() override;
};
