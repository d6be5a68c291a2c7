/*
 * Turns down/up and touch calls into state that can be read for one frame. Held flags, axes and
 * positions last until they are written again, while edges, mouse motion and wheel last until the
 * next BeginFrame. The order per frame is therefore BeginFrame, then the writers, then the
 * readers. Touches live in two parallel vectors, touches_ for the game and info_ for bookkeeping,
 * which must grow, shrink and move together.
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace engine {
namespace {
// A tap that starts this soon and this close to where the previous one ended counts up.
constexpr double kMultiTapSeconds = 0.5;
constexpr float kMultiTapPixels = 50.0f;

// Guards the fixed mouse arrays: writes with a button outside 0..4 are dropped and reads give
// false.
bool ValidButton(int b) {
    return b >= 0 && b < InputState::kMouseButtons;
}
}  // namespace

// Touches are compacted in place while their phases advance. For example [Ended, Moved, Began with
// a pending end] becomes [Stationary, Ended]. The game has had a frame to see a finished touch
// before it is dropped here.
void InputState::BeginFrame(double now) {
    for (KeySlot& k : keys_) k.pressed = k.released = false;
    std::fill(std::begin(mousePressed_), std::end(mousePressed_), false);
    std::fill(std::begin(mouseReleased_), std::end(mouseReleased_), false);
    std::fill(std::begin(padPressed_), std::end(padPressed_), false);
    std::fill(std::begin(padReleased_), std::end(padReleased_), false);
    mouseDelta_ = Vector2(0.0f);
    scroll_ = Vector2(0.0f);

    size_t w = 0;
    for (size_t i = 0; i < touches_.size(); ++i) {
        Touch& t = touches_[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        TouchInfo& info = info_[i];
        t.deltaPosition = Vector2(0.0f);
        // The end that EndTouch held back shows now. A tap that begins and ends in frame 10 reads
        // Began in 10 and Ended in 11, and is removed at the start of 12.
        if (info.endPending) {
            t.phase = info.pendingCanceled ? TouchPhase::Canceled : TouchPhase::Ended;
            t.deltaTime = static_cast<float>(now - info.lastChange);
            info.endPending = false;
        } else {
            t.phase = TouchPhase::Stationary;
        }
        // w is at most i, so this copy does not overwrite an entry that is still to be read. Both
        // vectors get the same move to stay parallel.
        touches_[w] = t;
        info_[w] = info;
        ++w;
    }
    touches_.resize(w);
    info_.resize(w);
}

// A slot is added the first time a name is seen and then kept. Edges are set on a change of state,
// so a repeated down for a held key gives no second press. A press and release within one frame
// leave both edges set and down false.
void InputState::SetKey(std::string_view name, bool down) {
    auto it =
        std::find_if(keys_.begin(), keys_.end(), [&](const KeySlot& k) { return k.name == name; });
    if (it == keys_.end()) {
        keys_.push_back(KeySlot{std::string(name)});
        it = keys_.end() - 1;
    }
    if (down && !it->down) it->pressed = true;
    if (!down && it->down) it->released = true;
    it->down = down;
}

void InputState::SetMouseButton(int button, bool down) {
    if (!ValidButton(button)) return;
    if (down && !mouseDown_[button]) mousePressed_[button] = true;
    if (!down && mouseDown_[button]) mouseReleased_[button] = true;
    mouseDown_[button] = down;
}

// Works through the setters so that just the inputs that were held get a release edge. Touches are
// left as they are.
void InputState::ReleaseAll() {
    // SetKey finds the existing slot for k.name and adds none, so keys_ does not reallocate under
    // this loop.
    for (KeySlot& k : keys_)
        if (k.down) SetKey(k.name, false);
    for (int b = 0; b < kMouseButtons; ++b) SetMouseButton(b, false);
    ReleasePad();
}

void InputState::SetPadButton(PadControl control, bool down) {
    const size_t i = Index(control);
    if (down && !padDown_[i]) padPressed_[i] = true;
    if (!down && padDown_[i]) padReleased_[i] = true;
    padDown_[i] = down;
}

void InputState::SetPadAxis(PadAxis axis, float value) {
    const size_t i = static_cast<size_t>(axis) % static_cast<size_t>(kPadAxes);
    padAxes_[i] = value;
    // The trigger's button is derived here through SetPadButton, so crossing kTriggerPressed gives
    // one press edge and pulling further gives no more.
    if (axis == PadAxis::LeftTrigger)
        SetPadButton(PadControl::LeftTrigger, value >= kTriggerPressed);
    if (axis == PadAxis::RightTrigger)
        SetPadButton(PadControl::RightTrigger, value >= kTriggerPressed);
}

void InputState::ReleasePad() {
    for (int c = 0; c < kPadControls; ++c) SetPadButton(static_cast<PadControl>(c), false);
    std::fill(std::begin(padAxes_), std::end(padAxes_), 0.0f);
}

// A finger that is already live reuses its slot and starts over. With a tap remembered as ending
// at 1.0 s with count 1, a touch within 50 pixels at 1.3 s gets tapCount 2; at 1.6 s it gets 1.
// The initial time of -1e9 in TapMemory keeps the first touch at 1.
void InputState::BeginTouch(int fingerId, const Vector2& position, double now) {
    int index = FindTouch(fingerId);
    if (index < 0) {
        touches_.emplace_back();
        info_.emplace_back();
        index = static_cast<int>(touches_.size()) - 1;
    }
    // Taken after emplace_back, which may move the elements and leave earlier references dangling.
    Touch& t = touches_[index];
    const bool nearLast = glm::length(position - lastTap_.position) <= kMultiTapPixels;
    const bool soonAfter = now - lastTap_.time <= kMultiTapSeconds;
    t = Touch{};
    t.fingerId = fingerId;
    t.position = position;
    t.tapCount = (nearLast && soonAfter) ? lastTap_.count + 1 : 1;
    t.phase = TouchPhase::Began;
    info_[index] = TouchInfo{false, false, position, now};
}

void InputState::MoveTouch(int fingerId, const Vector2& position, double now) {
    const int index = FindTouch(fingerId);
    if (index < 0) return;  // a move without a begin (focus came back mid-drag): ignored
    Touch& t = touches_[index];
    TouchInfo& info = info_[index];
    if (info.endPending) return;
    // Added up rather than assigned, so several moves in one frame sum to the whole distance;
    // BeginFrame sets it back to zero.
    t.deltaPosition += position - t.position;
    t.position = position;
    if (info.lastChange != now) {  // several moves in one frame share one deltaTime
        t.deltaTime = static_cast<float>(now - info.lastChange);
        info.lastChange = now;
    }
    // Began is kept for its whole frame even if the finger moves, or the game would miss the
    // start.
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
}

void InputState::EndTouch(int fingerId, const Vector2& position, bool canceled, double now) {
    const int index = FindTouch(fingerId);
    if (index < 0) return;
    Touch& t = touches_[index];
    TouchInfo& info = info_[index];
    // The delta needs the old position, so it comes before the assignment.
    t.deltaPosition += position - t.position;
    t.position = position;
    // Remembered even when the end is shown a frame later, so the next tap is timed from the real
    // end. A canceled touch leaves the earlier tap in place.
    if (!canceled) lastTap_ = TapMemory{position, now, t.tapCount};
    if (t.phase == TouchPhase::Began) {
        // Keep Began visible for its frame; the end shows in the next one.
        info.endPending = true;
        info.pendingCanceled = canceled;
        return;
    }
    t.deltaTime = static_cast<float>(now - info.lastChange);
    info.lastChange = now;
    t.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

// Returns null for a key that has had no event yet; the getters read that as not pressed.
const InputState::KeySlot* InputState::FindKey(std::string_view name) const {
    for (const KeySlot& k : keys_)
        if (k.name == name) return &k;
    return nullptr;
}

int InputState::FindTouch(int fingerId) const {
    // Finished touches are skipped: a finger may end and begin again in one frame.
    for (size_t i = 0; i < touches_.size(); ++i) {
        const Touch& t = touches_[i];
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended &&
            t.phase != TouchPhase::Canceled)
            return static_cast<int>(i);
    }
    return -1;
}

bool InputState::GetKey(std::string_view name) const {
    const KeySlot* k = FindKey(name);
    return k && k->down;
}
bool InputState::GetKeyDown(std::string_view name) const {
    const KeySlot* k = FindKey(name);
    return k && k->pressed;
}
bool InputState::GetKeyUp(std::string_view name) const {
    const KeySlot* k = FindKey(name);
    return k && k->released;
}
bool InputState::GetMouseButton(int b) const {
    return ValidButton(b) && mouseDown_[b];
}
bool InputState::GetMouseButtonDown(int b) const {
    return ValidButton(b) && mousePressed_[b];
}
bool InputState::GetMouseButtonUp(int b) const {
    return ValidButton(b) && mouseReleased_[b];
}

}  // namespace engine
