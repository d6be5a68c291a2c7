// RawInputEvent: one event as a backend (the SDL window, the scripted source) hands it
// to InputSubsystem::Feed. Positions are window pixels with the origin at the TOP-LEFT
// and y growing downwards, exactly as windowing systems report them; the input
// subsystem alone flips them into the game's bottom-left convention.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

enum class RawTouchPhase : uint8_t { Began, Moved, Ended, Canceled };

struct RawInputEvent {
    enum class Kind : uint8_t {
        KeyDown,      // key: name
        KeyUp,        // key: name
        MouseMove,    // x, y: new position; dx, dy: motion (dy > 0 is downwards)
        MouseButton,  // button: 0 left, 1 right, 2 middle; down
        Wheel,        // dx, dy: notches (dy > 0 is away from the user)
        Touch,        // fingerId, touchPhase, x, y
        FocusLost,    // the window lost focus: every held key and button is released
        PadButton,    // button: a PadControl below the triggers; down
        PadAxis,      // button: a PadAxis; x: its value (sticks -1..1 with y up, triggers 0..1)
        PadsChanged,  // button: the controllers plugged in now; their held buttons are released
    };

    Kind kind = Kind::KeyDown;
    // Lower-case key name ("w", "space", "left shift", "escape", "up", "1"); the
    // lower-cased names a windowing system gives its keys fit. Longer names are cut.
    std::array<char, 24> key{};
    float x = 0.0f, y = 0.0f;
    float dx = 0.0f, dy = 0.0f;
    int button = 0;
    bool down = false;
    int fingerId = 0;
    RawTouchPhase touchPhase = RawTouchPhase::Began;
    bool fromMouse = false;  // a touch the mouse plays (a free cursor's left button)

    std::string_view keyName() const { return std::string_view(key.data()); }

    // --- Builders: what a backend calls -----------------------------------------
    static RawInputEvent KeyDown(std::string_view name) { return KeyEvent(Kind::KeyDown, name); }
    static RawInputEvent KeyUp(std::string_view name) { return KeyEvent(Kind::KeyUp, name); }
    static RawInputEvent MouseMove(float x, float y, float dx, float dy) {
        RawInputEvent e;
        e.kind = Kind::MouseMove;
        e.x = x, e.y = y, e.dx = dx, e.dy = dy;
        return e;
    }
    static RawInputEvent MouseButton(int button, bool down) {
        RawInputEvent e;
        e.kind = Kind::MouseButton;
        e.button = button;
        e.down = down;
        return e;
    }
    static RawInputEvent Wheel(float dy, float dx = 0.0f) {
        RawInputEvent e;
        e.kind = Kind::Wheel;
        e.dx = dx, e.dy = dy;
        return e;
    }
    static RawInputEvent Touch(int fingerId, RawTouchPhase phase, float x, float y,
                               bool fromMouse = false) {
        RawInputEvent e;
        e.kind = Kind::Touch;
        e.fingerId = fingerId;
        e.touchPhase = phase;
        e.x = x, e.y = y;
        e.fromMouse = fromMouse;
        return e;
    }
    static RawInputEvent PadButton(int control, bool down) {
        RawInputEvent e;
        e.kind = Kind::PadButton;
        e.button = control;
        e.down = down;
        return e;
    }
    static RawInputEvent PadAxis(int axis, float value) {
        RawInputEvent e;
        e.kind = Kind::PadAxis;
        e.button = axis;
        e.x = value;
        return e;
    }
    static RawInputEvent PadsChanged(int connected) {
        RawInputEvent e;
        e.kind = Kind::PadsChanged;
        e.button = connected;
        return e;
    }
    static RawInputEvent FocusLost() {
        RawInputEvent e;
        e.kind = Kind::FocusLost;
        return e;
    }

private:
    static RawInputEvent KeyEvent(Kind kind, std::string_view name) {
        RawInputEvent e;
        e.kind = kind;
        const size_t n = name.size() < e.key.size() - 1 ? name.size() : e.key.size() - 1;
        for (size_t i = 0; i < n; ++i) {
            const char c = name[i];
            e.key[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return e;
    }
};

}  // namespace engine
