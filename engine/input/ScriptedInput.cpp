/*
 * Stores events in a deque with one list per coming frame and feeds the front list to the input
 * subsystem at each Poll. The builder calls write at the cursor or at an offset after it, and only
 * Then moves the cursor forward. Positions stay in game coordinates until Poll flips them, and the
 * last mouse and finger positions are remembered so that later calls can build on them.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/input/InputSubsystem.h"

namespace engine {

ScriptedInput::ScriptedInput(InputSubsystem& input) : input_(input) {
    input_.AddSource(*this);
}

ScriptedInput::~ScriptedInput() {
    input_.RemoveSource(*this);
}

ScriptedInput& ScriptedInput::Then(int frames) {
    // A negative count is ignored, so the cursor cannot move back.
    cursor_ += std::max(0, frames);
    return *this;
}

// Drops only the frames not yet played. mouse_ and fingers_ keep their values, so a later
// MouseMoveBy continues from the last scripted position.
void ScriptedInput::Clear() {
    frames_.clear();
    cursor_ = 0;
}

std::vector<RawInputEvent>& ScriptedInput::At(int offset) {
    // With the cursor at 2 and an offset of 1, the list grows to four frames. Those added on the
    // way stay empty and play as frames without events.
    const size_t index = static_cast<size_t>(cursor_ + std::max(0, offset));
    while (frames_.size() <= index) frames_.emplace_back();
    return frames_[index];
}

ScriptedInput& ScriptedInput::Push(const RawInputEvent& e, int offset) {
    At(offset).push_back(e);
    return *this;
}

ScriptedInput& ScriptedInput::KeyDown(std::string_view key) {
    return Push(RawInputEvent::KeyDown(key));
}
ScriptedInput& ScriptedInput::KeyUp(std::string_view key) {
    return Push(RawInputEvent::KeyUp(key));
}
ScriptedInput& ScriptedInput::TapKey(std::string_view key) {
    return HoldKey(key, 1);
}
ScriptedInput& ScriptedInput::HoldKey(std::string_view key, int frames) {
    Push(RawInputEvent::KeyDown(key));
    // At least one frame apart, so the release never shares a frame with the press. Holding for 3
    // at cursor 5 presses in frame 5 and releases in frame 8; the cursor itself stays at 5.
    return Push(RawInputEvent::KeyUp(key), std::max(1, frames));
}

ScriptedInput& ScriptedInput::MouseMoveTo(const Vector2& position) {
    // The motion is measured from the last scripted position, which starts at (0, 0), not from
    // where a real pointer is.
    const Vector2 d = position - mouse_;
    mouse_ = position;
    return Push(RawInputEvent::MouseMove(position.x, position.y, d.x, d.y));
}
ScriptedInput& ScriptedInput::MouseMoveBy(const Vector2& delta) {
    return MouseMoveTo(mouse_ + delta);
}
ScriptedInput& ScriptedInput::MouseDown(int button) {
    return Push(RawInputEvent::MouseButton(button, true));
}
ScriptedInput& ScriptedInput::MouseUp(int button) {
    return Push(RawInputEvent::MouseButton(button, false));
}
ScriptedInput& ScriptedInput::Click(const Vector2& position, int button) {
    MouseMoveTo(position);
    MouseDown(button);
    return Push(RawInputEvent::MouseButton(button, false), 1);
}
ScriptedInput& ScriptedInput::Scroll(float notches) {
    return Push(RawInputEvent::Wheel(notches));
}

ScriptedInput& ScriptedInput::TouchBegin(int fingerId, const Vector2& p) {
    fingers_[fingerId] = p;
    return Push(RawInputEvent::Touch(fingerId, RawTouchPhase::Began, p.x, p.y));
}
ScriptedInput& ScriptedInput::TouchMove(int fingerId, const Vector2& p) {
    fingers_[fingerId] = p;
    return Push(RawInputEvent::Touch(fingerId, RawTouchPhase::Moved, p.x, p.y));
}
ScriptedInput& ScriptedInput::TouchEnd(int fingerId) {
    // Relies on an earlier call for this finger, such as TouchBegin or TouchMove, having recorded
    // its position.
    const Vector2 p = fingers_[fingerId];
    return Push(RawInputEvent::Touch(fingerId, RawTouchPhase::Ended, p.x, p.y));
}
ScriptedInput& ScriptedInput::TouchCancel(int fingerId) {
    const Vector2 p = fingers_[fingerId];
    return Push(RawInputEvent::Touch(fingerId, RawTouchPhase::Canceled, p.x, p.y));
}
ScriptedInput& ScriptedInput::Tap(int fingerId, const Vector2& p) {
    fingers_[fingerId] = p;
    Push(RawInputEvent::Touch(fingerId, RawTouchPhase::Began, p.x, p.y));
    return Push(RawInputEvent::Touch(fingerId, RawTouchPhase::Ended, p.x, p.y), 1);
}
ScriptedInput& ScriptedInput::Drag(int fingerId, const Vector2& from, const Vector2& to,
                                   int frames) {
    frames = std::max(1, frames);
    TouchBegin(fingerId, from);
    for (int i = 1; i <= frames; ++i) {
        // Over 4 frames from x = 0 to x = 100 the moves are 25, 50, 75 and 100 at offsets 1 to 4,
        // and the touch ends at offset 5. The cast keeps i / frames from being an integer
        // division.
        const Vector2 p = from + (to - from) * (static_cast<float>(i) / frames);
        Push(RawInputEvent::Touch(fingerId, RawTouchPhase::Moved, p.x, p.y), i);
    }
    // TouchBegin recorded `from`; this replaces it with where the finger finishes.
    fingers_[fingerId] = to;
    return Push(RawInputEvent::Touch(fingerId, RawTouchPhase::Ended, to.x, to.y), frames + 1);
}

void ScriptedInput::Poll(InputSubsystem& input) {
    // Leaves the cursor alone, so a Then(3) made before the first event still puts three empty
    // frames ahead of it.
    if (frames_.empty()) return;
    // Scripts speak the game's bottom-left convention; raw events are top-left.
    const float h = static_cast<float>(Screen::height());
    // Works on a copy of each event, which is flipped before it is fed.
    for (RawInputEvent e : frames_.front()) {
        e.y = h - e.y;
        e.dy = -e.dy;
        if (e.kind == RawInputEvent::Kind::Wheel) e.dy = -e.dy;  // wheel has no flip
        input.Feed(e);
    }
    frames_.pop_front();
    // Removing the front frame shifts the others down by one, so the cursor follows to stay on the
    // same frame. At 0 it stays, and new calls go to the next frame.
    if (cursor_ > 0) --cursor_;
}

}  // namespace engine
