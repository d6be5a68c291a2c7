// PadControl: the controls of a game controller in the common layout (a face diamond of
// four buttons, two sticks, two shoulders, two triggers, a d-pad, Back and Start), and
// their names in the settings file ("a", "righttrigger", "dpup", ...). The triggers are
// axes that also read as buttons, held past half way.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class PadControl : uint8_t {
    A,  // the bottom face button
    B,  // the right one
    X,  // the left one
    Y,  // the top one
    Back,
    Guide,
    Start,
    LeftStick,  // the sticks pressed in
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    LeftTrigger,
    RightTrigger,
    Count
};

enum class PadAxis : uint8_t {
    LeftX,  // -1 left .. 1 right
    LeftY,  // -1 down .. 1 up
    RightX,
    RightY,
    LeftTrigger,  // 0 released .. 1 pulled
    RightTrigger,
    Count
};

// Which kind of device gave the latest input (the one the on-screen prompts speak of).
enum class InputDevice : uint8_t { KeyboardMouse, Touch, Controller };

inline constexpr int kPadControls = static_cast<int>(PadControl::Count);
inline constexpr int kPadAxes = static_cast<int>(PadAxis::Count);

// A trigger reads as held from this far pulled.
inline constexpr float kTriggerPressed = 0.5f;

// The control a settings name means ("a", "b", "x", "y", "back", "guide", "start",
// "leftstick", "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown",
// "dpleft", "dpright", "lefttrigger", "righttrigger"); nothing for any other name.
std::optional<PadControl> PadControlFromName(std::string_view name);
std::string_view PadControlName(PadControl control);

}  // namespace engine
