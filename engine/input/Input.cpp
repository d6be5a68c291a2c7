/*
 * Answers the game's static input queries from one InputState, fetched anew through Input::state()
 * on each call. Plain queries are passed straight to that state, while named axes and buttons are
 * first matched by string here and turned into keys, mouse buttons, scaled mouse motion or the
 * smoothed values InputSubsystem maintains. Without an engine the queries read a default state, so
 * callers need no check of their own. Rumble goes the other way: it hands a request to the
 * subsystem.
 */
#include "engine/input/Input.h"

#include <string>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/input/InputSubsystem.h"
#include "engine/util/Log.h"

namespace engine {
namespace {
constexpr float kMouseSensitivity = 0.1f;
constexpr float kWheelSensitivity = 0.1f;

// The set is keyed by kind and name together, so the same wrong name used as a button and as an
// axis logs once for each.
void WarnUnknown(const char* what, std::string_view name) {
    // Once per name: a typo in an Update would otherwise flood the log.
    static std::unordered_set<std::string> seen;
    // insert().second is true just for a new entry, which makes the lookup and the remembering one
    // step.
    if (seen.insert(std::string(what) + ":" + std::string(name)).second)
        Log::Warn("Input: unknown {} \"{}\"; known axes are Horizontal, Vertical, Mouse X, "
                  "Mouse Y, Mouse ScrollWheel; buttons Fire1, Fire2, Jump",
                  what, name);
}

enum class Edge { Held, Down, Up };

bool KeyEdge(const InputState& s, std::string_view key, Edge e) {
    switch (e) {
        case Edge::Held:
            return s.GetKey(key);
        case Edge::Down:
            return s.GetKeyDown(key);
        case Edge::Up:
            return s.GetKeyUp(key);
    }
    // Reached if e holds a value outside the enum; it also gives the function a return on that
    // path.
    return false;
}
bool MouseEdge(const InputState& s, int b, Edge e) {
    switch (e) {
        case Edge::Held:
            return s.GetMouseButton(b);
        case Edge::Down:
            return s.GetMouseButtonDown(b);
        case Edge::Up:
            return s.GetMouseButtonUp(b);
    }
    return false;
}

// The edge is asked of each binding separately. Pressing left ctrl while the left mouse button is
// already held therefore gives another Down for Fire1, and letting go of either gives an Up.
bool Button(std::string_view name, Edge e) {
    const InputState& s = Input::state();
    if (name == "Fire1") return MouseEdge(s, 0, e) || KeyEdge(s, "left ctrl", e);
    if (name == "Fire2") return MouseEdge(s, 1, e) || KeyEdge(s, "left alt", e);
    if (name == "Jump") return KeyEdge(s, "space", e);
    WarnUnknown("button", name);
    return false;
}

// The two keys of one direction count once and opposite directions cancel: "d" with "right" gives
// 1, "d" with "a" gives 0.
float KeyAxis(const InputState& s, const char* plus, const char* plusAlt, const char* minus,
              const char* minusAlt) {
    return ((s.GetKey(plus) || s.GetKey(plusAlt)) ? 1.0f : 0.0f) -
           ((s.GetKey(minus) || s.GetKey(minusAlt)) ? 1.0f : 0.0f);
}

// raw matters just for Horizontal and Vertical; the mouse axes are per-frame motion and read the
// same either way. A mouse delta of 30 pixels reads as about 3.0.
float Axis(std::string_view name, bool raw) {
    const InputState& s = Input::state();
    if (name == "Mouse X") return s.mouseDelta().x * kMouseSensitivity;
    if (name == "Mouse Y") return s.mouseDelta().y * kMouseSensitivity;
    if (name == "Mouse ScrollWheel") return s.mouseScrollDelta().y * kWheelSensitivity;
    // The smoothed value is stepped in InputSubsystem::BeginFrame, not here, so reading it several
    // times in a frame does not advance it.
    if (name == "Horizontal") return raw ? KeyAxis(s, "d", "right", "a", "left") : s.horizontal;
    if (name == "Vertical") return raw ? KeyAxis(s, "w", "up", "s", "down") : s.vertical;
    WarnUnknown("axis", name);
    return 0.0f;
}
}  // namespace

const InputState& Input::state() {
    if (Engine* e = Engine::TryCurrent()) return e->Get<InputSubsystem>().state();
    // Static because a reference is returned: the fallback has to outlive the call.
    static const InputState kNothing;
    return kNothing;
}

float Input::GetAxis(std::string_view name) {
    return Axis(name, false);
}
float Input::GetAxisRaw(std::string_view name) {
    return Axis(name, true);
}
bool Input::GetButton(std::string_view name) {
    return Button(name, Edge::Held);
}
bool Input::GetButtonDown(std::string_view name) {
    return Button(name, Edge::Down);
}
bool Input::GetButtonUp(std::string_view name) {
    return Button(name, Edge::Up);
}
bool Input::GetKey(std::string_view name) {
    return state().GetKey(name);
}
bool Input::GetKeyDown(std::string_view name) {
    return state().GetKeyDown(name);
}
bool Input::GetKeyUp(std::string_view name) {
    return state().GetKeyUp(name);
}
bool Input::GetMouseButton(int button) {
    return state().GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return state().GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return state().GetMouseButtonUp(button);
}
Vector3 Input::mousePosition() {
    const Vector2& p = state().mousePosition();
    return Vector3(p.x, p.y, 0.0f);
}
Vector2 Input::mouseScrollDelta() {
    return state().mouseScrollDelta();
}
Vector2 Input::mouseDelta() {
    return state().mouseDelta();
}
bool Input::lastInputWasTouch() {
    return state().lastInputWasTouch();
}
bool Input::GetPad(PadControl control) {
    return state().GetPad(control);
}
bool Input::GetPadDown(PadControl control) {
    return state().GetPadDown(control);
}
bool Input::GetPadUp(PadControl control) {
    return state().GetPadUp(control);
}
float Input::GetPadAxis(PadAxis axis) {
    return state().GetPadAxis(axis);
}
int Input::padsConnected() {
    return state().padsConnected();
}
InputDevice Input::lastDevice() {
    return state().lastDevice();
}
void Input::Rumble(float strength, float seconds) {
    if (Engine* e = Engine::TryCurrent()) e->Get<InputSubsystem>().Rumble(strength, seconds);
}
int Input::touchCount() {
    // Includes touches whose phase is Ended or Canceled this frame, since they stay in the list
    // until the next BeginFrame.
    return static_cast<int>(state().touches().size());
}
Touch Input::GetTouch(int index) {
    const auto& t = state().touches();
    // The range is tested while index is still signed; cast first, -1 would become a huge size_t.
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::touches() {
    return state().touches();
}

}  // namespace engine
