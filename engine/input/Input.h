// Input: what the game asks about the player's input this frame. Reads the running
// engine's InputSubsystem (created on first use). Without an engine every answer is
// "nothing pressed".
//
// Coordinates: mousePosition and touch positions are pixels with the origin at the
// BOTTOM-LEFT of the screen and y up (the convention of the game's screen maths and
// of UIRect). GUI rectangles are top-left; convert with y_gui = Screen::height() - y.
#pragma once

#include <string_view>
#include <vector>

#include "engine/input/PadControl.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"

namespace engine {

class InputState;

class Input {
public:
    // --- Named axes -------------------------------------------------------------
    // "Horizontal" (a/d, left/right), "Vertical" (s/w, down/up): -1..1, moving toward
    // the held direction at 3 units per real second and back to 0 as fast.
    // "Mouse X", "Mouse Y": mouse motion this frame in pixels x 0.1 (y up), unsmoothed.
    // "Mouse ScrollWheel": wheel notches x 0.1 (positive away from the user).
    // An unknown name logs once and reads 0.
    static float GetAxis(std::string_view name);
    // The same without smoothing: -1, 0 or 1 for the key axes.
    static float GetAxisRaw(std::string_view name);

    // --- Named buttons ----------------------------------------------------------
    // "Fire1" (left mouse or left ctrl), "Fire2" (right mouse or left alt), "Jump"
    // (space). Down/Up are true in the one frame the button changed.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // --- Keys (lower-case names: "w", "space", "left shift", "escape", "1", "up") --
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);

    // --- Mouse (0 left, 1 right, 2 middle) -----------------------------------------
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();  // pixels, bottom-left; z is 0
    static Vector2 mouseScrollDelta();
    // Mouse motion this frame in counts (pixels), y up; what "Mouse X"/"Mouse Y" scale.
    static Vector2 mouseDelta();
    // The latest input came from a finger rather than the mouse or the keyboard.
    static bool lastInputWasTouch();

    // --- Game controllers (every plugged one reads as one) -----------------------
    static bool GetPad(PadControl control);
    static bool GetPadDown(PadControl control);
    static bool GetPadUp(PadControl control);
    static float GetPadAxis(PadAxis axis);
    static int padsConnected();
    // The device of the latest input: what the on-screen prompts should speak of.
    static InputDevice lastDevice();
    // Shakes the controllers (strength 0..1, for seconds); nothing without an engine.
    static void Rumble(float strength, float seconds);

    // --- Touches ----------------------------------------------------------------
    static int touchCount();
    // A copy of touch i (0..touchCount()-1); an index outside gives a default touch.
    static Touch GetTouch(int index);
    // Valid until the next frame.
    static const std::vector<Touch>& touches();

    // The state behind all of the above (tests and the UI system read it directly).
    static const InputState& state();
};

}  // namespace engine
