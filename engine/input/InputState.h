// InputState: what the player is doing in this frame (keys, mouse, wheel, touches),
// written by InputSubsystem from the backends' raw events and read through Input.
// Edges (pressed, released) are valid for exactly one frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/PadControl.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"

namespace engine {

class InputState {
public:
    static constexpr int kMouseButtons = 5;  // 0 left, 1 right, 2 middle, 3, 4

    // --- Frame boundaries (InputSubsystem calls these) ---------------------------
    // Clears last frame's edges, mouse motion and wheel; advances touch phases
    // (Ended/Canceled touches are removed, the rest become Stationary until moved).
    void BeginFrame(double now);

    // --- Writing ----------------------------------------------------------------
    // Key names are lower case; see RawInputEvent.
    void SetKey(std::string_view name, bool down);
    void SetMouseButton(int button, bool down);
    void SetMousePosition(const Vector2& position) { mousePosition_ = position; }
    void AddMouseDelta(const Vector2& delta) { mouseDelta_ += delta; }
    void AddScroll(const Vector2& notches) { scroll_ += notches; }
    // Releases every held key, mouse button and controller button (focus lost, a
    // controller pulled out), with the release edges; the sticks go back to rest.
    void ReleaseAll();
    // A controller's button; the triggers are written as axes.
    void SetPadButton(PadControl control, bool down);
    // A stick (-1..1, y up) or a trigger (0..1); a trigger's button follows it.
    void SetPadAxis(PadAxis axis, float value);
    void SetPadsConnected(int count) { padsConnected_ = count; }
    void ReleasePad();
    // Positions in pixels, origin bottom-left.
    void BeginTouch(int fingerId, const Vector2& position, double now);
    void MoveTouch(int fingerId, const Vector2& position, double now);
    void EndTouch(int fingerId, const Vector2& position, bool canceled, double now);

    // --- Reading ----------------------------------------------------------------
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // Pixels, origin bottom-left, y up.
    const Vector2& mousePosition() const { return mousePosition_; }
    // Pixels moved this frame, y up.
    const Vector2& mouseDelta() const { return mouseDelta_; }
    // Wheel notches this frame (y > 0 away from the user).
    const Vector2& mouseScrollDelta() const { return scroll_; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool GetPad(PadControl control) const { return padDown_[Index(control)]; }
    bool GetPadDown(PadControl control) const { return padPressed_[Index(control)]; }
    bool GetPadUp(PadControl control) const { return padReleased_[Index(control)]; }
    float GetPadAxis(PadAxis axis) const {
        return padAxes_[static_cast<size_t>(axis) % static_cast<size_t>(kPadAxes)];
    }
    // Game controllers plugged in now.
    int padsConnected() const { return padsConnected_; }
    // The latest key, button, wheel or motion came from a finger on the screen rather
    // than from the mouse or the keyboard (false until the first input).
    bool lastInputWasTouch() const { return lastDevice_ == InputDevice::Touch; }
    void SetLastInputWasTouch(bool touch) {
        lastDevice_ = touch ? InputDevice::Touch : InputDevice::KeyboardMouse;
    }
    // The device of the latest key, button, wheel, motion, touch or controller input
    // (the keyboard and mouse until the first input).
    InputDevice lastDevice() const { return lastDevice_; }
    void SetLastDevice(InputDevice device) { lastDevice_ = device; }

    // Smoothed "Horizontal" / "Vertical" values, kept here so one state carries
    // everything a frame needs.
    float horizontal = 0.0f;
    float vertical = 0.0f;

private:
    struct KeySlot {
        std::string name;
        bool down = false;
        bool pressed = false;
        bool released = false;
    };
    struct TouchInfo {
        bool endPending = false;  // ended in the frame it began: ends next frame
        bool pendingCanceled = false;
        Vector2 lastPosition{0.0f};
        double lastChange = 0.0;
    };
    struct TapMemory {
        Vector2 position{0.0f};
        double time = -1e9;
        int count = 0;
    };

    const KeySlot* FindKey(std::string_view name) const;
    int FindTouch(int fingerId) const;

    static size_t Index(PadControl c) {
        return static_cast<size_t>(c) % static_cast<size_t>(kPadControls);
    }

    InputDevice lastDevice_ = InputDevice::KeyboardMouse;
    bool padDown_[kPadControls] = {};
    bool padPressed_[kPadControls] = {};
    bool padReleased_[kPadControls] = {};
    float padAxes_[kPadAxes] = {};
    int padsConnected_ = 0;
    std::vector<KeySlot> keys_;
    bool mouseDown_[kMouseButtons] = {};
    bool mousePressed_[kMouseButtons] = {};
    bool mouseReleased_[kMouseButtons] = {};
    Vector2 mousePosition_{0.0f};
    Vector2 mouseDelta_{0.0f};
    Vector2 scroll_{0.0f};
    std::vector<Touch> touches_;  // parallel to info_
    std::vector<TouchInfo> info_;
    TapMemory lastTap_;
};

}  // namespace engine
