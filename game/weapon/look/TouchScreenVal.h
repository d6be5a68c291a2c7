// TouchScreenVal: one touch area of the phone controls (aim pad, move stick,
// buttons): where it sits on the screen, whether a finger is on it, and the drag
// or stick direction of the fingers inside it.
//
// Every rectangle and point here is in GUI pixels: origin at the top-left of the
// screen, y growing downwards (input touches are bottom-left; they are converted).
#pragma once

#include <span>

#include "engine/base/Rect.h"
#include "engine/base/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"

// Which screen point an area's ButtonArea is measured from.
enum class TouchPosition {
    Top = 0,
    Middle = 1,
    Bottom = 2,
    TopLeft = 3,
    TopRight = 4,
    MiddleLeft = 5,
    MiddleRight = 6,
    BottomLeft = 7,
    BottomRight = 8,
};

class TouchScreenVal {
public:
    // --- Editor values ---
    TouchPosition Position = TouchPosition::Middle;
    engine::Rect ButtonArea{0.0f, 0.0f, 0.0f, 0.0f};  // offset (x, y) and size from the anchor
    engine::TextureRef ImgBG;                         // background of the area
    engine::TextureRef ImgButton;                     // the knob

    // --- State ---
    engine::Rect AreaTouch{0.0f, 0.0f, 0.0f, 0.0f};  // the area on screen (x, y top-left)
    bool IsPressed = false;
    engine::Vector2 controllerPositionTemp{0.0f};  // drag anchor
    engine::Vector2 controllerPositionNext{0.0f};  // latest touch point
    engine::Vector2 buttonPosition{0.0f};          // where the knob is drawn
    engine::Vector2 buttonPositionInitial{0.0f};   // the knob's rest point (area centre)

    // Places the area for the current screen size.
    void Initial();

    // True when a finger has just come down on the area or rests on it.
    bool OnTouchPress();
    // True when a finger has just been lifted (or cancelled) on the area.
    bool OnTouchRelease();
    // Virtual stick: unit direction from the anchor to the fingers inside (y up),
    // zero on a touch's first frame. With fixdrag the anchor trails the finger.
    engine::Vector2 OnTouchDirection(bool fixdrag);
    // Drag pad: the raw movement of the last finger inside since the anchor, in GUI
    // pixels (y down). With fixdrag the anchor halves its gap every call, so the value
    // is a smoothed drag speed that fades to zero while the finger rests.
    engine::Vector2 OnDragDirection(bool fixdrag);
    // Moves the anchor to every finger inside, as if each had just come down, so
    // the next drag is measured from where the finger is now. For a driver that
    // did not watch the touches for a while.
    void Reanchor();
    // Refreshes the area and draws its background and knob. Call from OnGUI.
    void Draw();

    // The same operations on an explicit list of touches (bottom-left pixels).
    bool OnTouchPress(std::span<const engine::Touch> touches);
    bool OnTouchRelease(std::span<const engine::Touch> touches);
    engine::Vector2 OnTouchDirection(bool fixdrag, std::span<const engine::Touch> touches);
    engine::Vector2 OnDragDirection(bool fixdrag, std::span<const engine::Touch> touches);
    void Reanchor(std::span<const engine::Touch> touches);

    // Whether a touch at `position` (bottom-left pixels) lies on the area.
    bool Contains(const engine::Vector2& position) const;

private:
    // Anchor and knob bookkeeping of one touch inside; returns its drag d.
    engine::Vector2 Track(const engine::Touch& touch, bool fixdrag);
};
