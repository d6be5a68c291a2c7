// PadBindings: what each control of a game controller does in the hunt, read from the
// settings ("controller.fire", ... see PlayerSettings::Controller) and the stick's
// response to a push: a dead zone in the middle, then a curve that keeps small pushes
// fine and a full push fast.
#pragma once

#include <cstdint>

#include "engine/input/PadControl.h"
#include "engine/math/Math.h"

namespace engine {
class Config;
}

class PadBindings {
public:
    engine::PadControl fire = engine::PadControl::RightTrigger;
    engine::PadControl zoom = engine::PadControl::LeftTrigger;
    engine::PadControl zoomIn = engine::PadControl::RightShoulder;
    engine::PadControl zoomOut = engine::PadControl::LeftShoulder;
    engine::PadControl holdBreath = engine::PadControl::A;
    engine::PadControl reload = engine::PadControl::X;
    engine::PadControl hint = engine::PadControl::Y;
    engine::PadControl pause = engine::PadControl::Start;
    engine::PadControl camera = engine::PadControl::Back;
    float lookSpeed = 1.0f;
    float deadZone = 0.15f;
    bool rumble = true;

    // The stick's share of the look's full rate: zero inside the dead zone, then
    // ((|stick| - deadZone) / (1 - deadZone)) ^ kCurve along the stick's direction.
    static constexpr float kCurve = 2.0f;
    engine::Vector2 StickResponse(const engine::Vector2& stick) const;

    // How an on-screen prompt names a control: "A", "LB", "RT", "BACK", "D-PAD UP", ...
    static const char* PromptName(engine::PadControl control);

    // The bindings of the settings; a control name it does not know is a warning and
    // keeps the default.
    static PadBindings FromConfig(const engine::Config& config);
    // Those of the running engine's settings, read again when the settings change
    // (the defaults without an engine).
    static const PadBindings& Current();
};
