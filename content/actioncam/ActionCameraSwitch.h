// ActionCameraSwitch: turns the bullet camera on and off when the player changes the
// setting in the middle of a level (the pause panel's settings), never while it is
// filming a shot or easing the time back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class AS_ActionCamera;

namespace content {

class ActionCameraSwitch : public engine::Component {
public:
    engine::Ref<AS_ActionCamera> camera;  // its object is the rig switched on and off

    void Start() override;
    void Update() override;

private:
    bool wanted_ = true;
};

}  // namespace content
