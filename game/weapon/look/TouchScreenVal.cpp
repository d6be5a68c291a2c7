/*
 * Turns raw touches into presses, stick directions and drags for one rectangular area of the
 * screen. Initial lays the area out and has to run before the queries, because Contains tests
 * against AreaTouch. Both direction queries go through Track, which keeps the drag anchor and the
 * knob position from one frame to the next. Draw shows the knob where the last query left it, and
 * the overloads without a touch list pass in the current input.
 */
#include "game/weapon/look/TouchScreenVal.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;

// Top, Middle and Bottom fail both side tests, which is how Initial knows to centre them
// horizontally.
bool IsLeft(TouchPosition p) {
    return p == TouchPosition::TopLeft || p == TouchPosition::MiddleLeft ||
           p == TouchPosition::BottomLeft;
}
bool IsRight(TouchPosition p) {
    return p == TouchPosition::TopRight || p == TouchPosition::MiddleRight ||
           p == TouchPosition::BottomRight;
}
bool IsTop(TouchPosition p) {
    return p == TouchPosition::Top || p == TouchPosition::TopLeft || p == TouchPosition::TopRight;
}
bool IsBottom(TouchPosition p) {
    return p == TouchPosition::Bottom || p == TouchPosition::BottomLeft ||
           p == TouchPosition::BottomRight;
}

// Input reports touches from the bottom-left; the areas live in GUI pixels.
Vector2 ToGui(const Vector2& position) {
    // On a screen 1080 pixels high, a touch at y 1000 becomes 80, just below the top edge.
    return {position.x, static_cast<float>(engine::Screen::height()) - position.y};
}

bool Finished(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

void TouchScreenVal::Initial() {
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    // Screen halves are whole pixels, as the layout was designed on them.
    const float halfW = static_cast<float>(w / 2);
    const float halfH = static_cast<float>(h / 2);
    // On a screen 1920 wide, an area 400 wide with an x offset of -20 lands at 1920 - 400 - 20 =
    // 1500 when anchored right and at 960 - 200 - 20 = 740 when centred. A left anchor keeps the
    // offset as it is.
    engine::Rect area = ButtonArea;
    if (IsRight(Position))
        area.x += static_cast<float>(w) - area.width;
    else if (!IsLeft(Position))
        area.x += halfW - area.width / 2.0f;
    if (IsBottom(Position))
        area.y += static_cast<float>(h) - area.height;
    else if (!IsTop(Position))
        area.y += halfH - area.height / 2.0f;
    AreaTouch = area;
    buttonPositionInitial = {area.x + area.width / 2.0f, area.y + area.height / 2.0f};
}

// Takes input coordinates and flips y itself, so callers pass the raw touch position and not a
// ToGui result. Points on the edges count as inside.
bool TouchScreenVal::Contains(const Vector2& position) const {
    const float guiY = static_cast<float>(engine::Screen::height()) - position.y;
    return position.x >= AreaTouch.x && position.x <= AreaTouch.x + AreaTouch.width &&
           guiY >= AreaTouch.y && guiY <= AreaTouch.y + AreaTouch.height;
}

bool TouchScreenVal::OnTouchPress() {
    return OnTouchPress(engine::Input::touches());
}
bool TouchScreenVal::OnTouchRelease() {
    return OnTouchRelease(engine::Input::touches());
}
Vector2 TouchScreenVal::OnTouchDirection(bool fixdrag) {
    return OnTouchDirection(fixdrag, engine::Input::touches());
}
Vector2 TouchScreenVal::OnDragDirection(bool fixdrag) {
    return OnDragDirection(fixdrag, engine::Input::touches());
}

bool TouchScreenVal::OnTouchPress(std::span<const engine::Touch> touches) {
    buttonPosition = buttonPositionInitial;
    bool result = false;
    for (const engine::Touch& touch : touches) {
        // Only a new or resting finger counts as down; a touch in another phase clears the flag
        // wherever it is on the screen.
        const bool down = touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Stationary;
        if (down) {
            if (Contains(touch.position)) {
                IsPressed = true;
                result = true;
            }
        } else {
            IsPressed = false;
        }
    }
    return result;
}

bool TouchScreenVal::OnTouchRelease(std::span<const engine::Touch> touches) {
    buttonPosition = buttonPositionInitial;
    bool result = false;
    for (const engine::Touch& touch : touches) {
        if (Finished(touch.phase)) {
            if (Contains(touch.position)) {
                IsPressed = true;
                result = true;
            }
        } else {
            IsPressed = false;
        }
    }
    return result;
}

Vector2 TouchScreenVal::Track(const engine::Touch& touch, bool fixdrag) {
    const Vector2 point = ToGui(touch.position);
    IsPressed = true;
    if (touch.phase == TouchPhase::Began) {
        // A touch's first frame only sets the anchor: nothing has been dragged yet.
        controllerPositionTemp = controllerPositionNext = buttonPosition = point;
        return Vector2(0.0f);
    }
    controllerPositionNext = point;
    const Vector2 d = controllerPositionNext - controllerPositionTemp;
    // Halving the gap makes the drag fade: with the anchor at 100 and the finger at 140 this call
    // returns 40 and moves the anchor to 120, and a finger that then rests yields 20, 10, 5.
    // Without fixdrag the anchor stays put and a held finger keeps returning its full offset, as a
    // stick needs.
    if (fixdrag) controllerPositionTemp += d * 0.5f;
    buttonPosition = controllerPositionNext;
    return d;
}

Vector2 TouchScreenVal::OnTouchDirection(bool fixdrag, std::span<const engine::Touch> touches) {
    // The knob goes back to its rest point unless Track moves it during this call.
    buttonPosition = buttonPositionInitial;
    Vector2 result(0.0f);
    for (const engine::Touch& touch : touches) {
        if (!Contains(touch.position)) continue;
        const Vector2 d = Track(touch, fixdrag);
        // GUI y grows downwards; the stick's "up" is forward.
        result += Vector2(d.x, -d.y);
    }
    // Only the direction survives: a finger 30 right of the anchor and 40 above it gives (0.6,
    // 0.8), the same as one 3 right and 4 above.
    return engine::math::Normalize(result);
}

Vector2 TouchScreenVal::OnDragDirection(bool fixdrag, std::span<const engine::Touch> touches) {
    buttonPosition = buttonPositionInitial;
    Vector2 result(0.0f);
    for (const engine::Touch& touch : touches) {
        if (!Contains(touch.position)) continue;
        // Assigned, not summed as for the stick. The y still grows downwards, which is why the
        // touch driver negates it before turning the look.
        result = Track(touch, fixdrag);
    }
    return result;
}

void TouchScreenVal::Reanchor() {
    Reanchor(engine::Input::touches());
}

void TouchScreenVal::Reanchor(std::span<const engine::Touch> touches) {
    for (const engine::Touch& touch : touches) {
        if (!Contains(touch.position)) continue;
        // With the anchor on the finger, the next Track of a finger that has not moved returns
        // zero.
        controllerPositionTemp = controllerPositionNext = ToGui(touch.position);
    }
}

void TouchScreenVal::Draw() {
    // Track marks the area pressed even on a finger's final frame, so the flag is cleared here
    // before the knob's size is chosen.
    for (const engine::Touch& touch : engine::Input::touches())
        if (Finished(touch.phase)) IsPressed = false;
    // Recomputed every pass so the area follows a rotated or resized screen.
    Initial();
    const Vector2 centre{AreaTouch.x + AreaTouch.width / 2.0f,
                         AreaTouch.y + AreaTouch.height / 2.0f};
    const float k = engine::math::Clamp01(3.0f * engine::Time::deltaTime());
    buttonPositionInitial += (centre - buttonPositionInitial) * k;

    // An unset texture would draw as a plain white block over the view.
    if (ImgBG) engine::GUI::DrawTexture(AreaTouch, ImgBG);
    if (ImgButton) {
        // In an area 200 wide the square knob is 150 across while pressed and 100 at rest; the
        // area's height plays no part.
        const float side = IsPressed ? AreaTouch.width * 0.75f : AreaTouch.width / 2.0f;
        engine::GUI::DrawTexture(
            {buttonPosition.x - side / 2.0f, buttonPosition.y - side / 2.0f, side, side},
            ImgButton);
    }
}
