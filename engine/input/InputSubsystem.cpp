/*
 * Queues raw events and once per frame turns them into the InputState that the game reads.
 * BeginFrame drives it: clear the last frame's edges, poll the sources, apply the queue in arrival
 * order, then step the smoothed axes from the keys now held. Rumble travels the opposite way, as
 * requests merged until TakeRumble collects them.
 */
#include "engine/input/InputSubsystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace engine {

InputSubsystem::InputSubsystem(Engine&) {
    queue_.reserve(256);
}

// Nothing is applied here: an event fed between frames waits for the next BeginFrame, so the state
// does not change in the middle of a frame.
void InputSubsystem::Feed(const RawInputEvent& event) {
    queue_.push_back(event);
}

// A source listed twice would be polled twice a frame, hence the search. Just the address is kept,
// so a source must be removed before it is destroyed.
void InputSubsystem::AddSource(InputSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.push_back(&source);
}

void InputSubsystem::Rumble(float strength, float seconds) {
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(strength > 0.0f) || !(seconds > 0.0f)) return;
    // Two asks in one frame (a shot that hits at once) make one, the stronger and longer.
    rumble_.strength = std::max(rumble_.strength, std::min(strength, 1.0f));
    // Strength and length are merged independently: 0.3 for 1 s and 0.8 for 0.2 s become 0.8 for 1
    // s. Length is capped at 2 s.
    rumble_.seconds = std::max(rumble_.seconds, std::min(seconds, 2.0f));
}

// Reads and resets in one step, so a request is handed out once.
InputSubsystem::RumbleRequest InputSubsystem::TakeRumble() {
    const RumbleRequest r = rumble_;
    rumble_ = {};
    return r;
}

void InputSubsystem::RemoveSource(InputSource& source) {
    std::erase(sources_, &source);
}

void InputSubsystem::BeginFrame() {
    const double now = Time::realtimeSinceStartup();
    // Has to come before the events are applied, or it would wipe the edges they set.
    state_.BeginFrame(now);
    for (InputSource* s : sources_) s->Poll(*this);
    // The events share one timestamp, which MoveTouch relies on to recognise several moves in the
    // same frame.
    for (const RawInputEvent& e : queue_) Apply(e, now);
    queue_.clear();

    auto held = [&](const char* a, const char* b) { return state_.GetKey(a) || state_.GetKey(b); };
    const float h = (held("d", "right") ? 1.0f : 0.0f) - (held("a", "left") ? 1.0f : 0.0f);
    const float v = (held("w", "up") ? 1.0f : 0.0f) - (held("s", "down") ? 1.0f : 0.0f);
    // Axes follow real time: a paused game still has a responsive menu.
    const float dt = Time::unscaledDeltaTime();
    state_.horizontal = StepAxis(state_.horizontal, h, dt);
    state_.vertical = StepAxis(state_.vertical, v, dt);
}

// Moves value toward target without passing it. With axisSensitivity 3 and dt 0.1 the step is 0.3:
// from 0 toward 1 it gives 0.3, and from 0.8 toward -1 it first drops to 0 and gives -0.3. With
// target 0, axisGravity sets the step and the value stops at 0.
float InputSubsystem::StepAxis(float value, float target, float dt) const {
    if (target != 0.0f) {
        // Reversing snaps through zero so a direction change is not sluggish.
        if (value * target < 0.0f) value = 0.0f;
        const float step = axisSensitivity * dt;
        return target > value ? std::min(target, value + step) : std::max(target, value - step);
    }
    const float step = axisGravity * dt;
    return value > 0.0f ? std::max(0.0f, value - step) : std::min(0.0f, value + step);
}

// Two passes over the kind: the first decides which device counts as the latest, the second writes
// the state. KeyUp, FocusLost and PadsChanged leave the device alone.
void InputSubsystem::Apply(const RawInputEvent& e, double now) {
    // Raw events are top-left with y down; the game works bottom-left with y up.
    const float h = static_cast<float>(Screen::height());
    // On a screen 720 high, a raw y of 100 becomes 620.
    const Vector2 pos(e.x, h - e.y);
    switch (e.kind) {
        case RawInputEvent::Kind::Touch:
            // A touch made from the mouse must not switch the device to Touch.
            if (!e.fromMouse) state_.SetLastInputWasTouch(true);
            break;
        case RawInputEvent::Kind::KeyDown:
        case RawInputEvent::Kind::MouseButton:
        case RawInputEvent::Kind::Wheel:
            state_.SetLastInputWasTouch(false);
            break;
        case RawInputEvent::Kind::MouseMove:
            if (e.dx != 0.0f || e.dy != 0.0f) state_.SetLastInputWasTouch(false);
            break;
        case RawInputEvent::Kind::PadButton:
            if (e.down) state_.SetLastDevice(InputDevice::Controller);
            break;
        case RawInputEvent::Kind::PadAxis:
            // A resting stick drifts a little; only a deliberate push is the player's.
            if (std::abs(e.x) >= kPadActivity) state_.SetLastDevice(InputDevice::Controller);
            break;
        default:
            break;
    }
    switch (e.kind) {
        case RawInputEvent::Kind::KeyDown:
        case RawInputEvent::Kind::KeyUp:
            // Keys without a name would otherwise share one slot and release each other.
            if (!e.keyName().empty())
                state_.SetKey(e.keyName(), e.kind == RawInputEvent::Kind::KeyDown);
            break;
        case RawInputEvent::Kind::MouseMove:
            state_.SetMousePosition(pos);
            // A delta has no origin, so flipping y is a change of sign, without the screen height.
            state_.AddMouseDelta(Vector2(e.dx, -e.dy));
            break;
        case RawInputEvent::Kind::MouseButton:
            state_.SetMouseButton(e.button, e.down);
            break;
        case RawInputEvent::Kind::Wheel:
            state_.AddScroll(Vector2(e.dx, e.dy));
            break;
        case RawInputEvent::Kind::Touch:
            switch (e.touchPhase) {
                case RawTouchPhase::Began:
                    state_.BeginTouch(e.fingerId, pos, now);
                    break;
                case RawTouchPhase::Moved:
                    state_.MoveTouch(e.fingerId, pos, now);
                    break;
                case RawTouchPhase::Ended:
                    state_.EndTouch(e.fingerId, pos, false, now);
                    break;
                case RawTouchPhase::Canceled:
                    state_.EndTouch(e.fingerId, pos, true, now);
                    break;
            }
            break;
        case RawInputEvent::Kind::FocusLost:
            // Releases that happen while another window has the focus may not arrive here, and the
            // keys would stay held.
            state_.ReleaseAll();
            break;
        case RawInputEvent::Kind::PadButton:
            // Indices from LeftTrigger up are refused because SetPadAxis derives those buttons
            // from the axis value. This relies on the triggers following the plain buttons in
            // PadControl.
            if (e.button >= 0 && e.button < static_cast<int>(PadControl::LeftTrigger))
                state_.SetPadButton(static_cast<PadControl>(e.button), e.down);
            break;
        case RawInputEvent::Kind::PadAxis:
            if (e.button >= 0 && e.button < kPadAxes) {
                // Relies on the triggers coming last in PadAxis: a stick is clamped to -1..1, a
                // trigger to 0..1.
                const bool trigger = e.button >= static_cast<int>(PadAxis::LeftTrigger);
                state_.SetPadAxis(static_cast<PadAxis>(e.button),
                                  std::clamp(e.x, trigger ? 0.0f : -1.0f, 1.0f));
            }
            break;
        case RawInputEvent::Kind::PadsChanged:
            // A controller that was pulled out sends no release, so held buttons and sticks are
            // reset whenever the set changes.
            state_.ReleasePad();
            state_.SetPadsConnected(std::max(0, e.button));
            break;
    }
}

}  // namespace engine
