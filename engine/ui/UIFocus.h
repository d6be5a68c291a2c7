// UIFocus: the retained UI worked with a game controller. While the controller is the
// player's device one control holds the focus, drawn with a frame: the d-pad or the left
// stick moves it to the nearest control in that direction on screen (past the last one
// it wraps to the far side), A clicks it, left and right move a focused slider, and B
// clicks the control marked as the screen's way back (Selectable::cancel). Only what
// the pointer could reach takes part: a panel over others keeps the focus on itself.
// The focus starts on the first control in reading order (the top row, its left-most),
// passing over the ways back. The keyboard works it too, while the mouse rests: the
// arrows move it as the d-pad does, Tab goes on in reading order (Shift+Tab back) and
// Enter clicks; the mouse moved or clicked puts it away again.
#pragma once

#include <vector>

#include "engine/base/Rect.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas;
class InputState;
class Selectable;

class UIFocus {
public:
    struct Candidate {
        Rect rect;  // screen pixels, bottom-left origin
        Selectable* control;
        const Canvas* canvas;
    };

    // The stick counts as a push from this far, and a held push repeats after
    // kRepeatDelay seconds every kRepeatEvery seconds.
    static constexpr float kStickPush = 0.5f;
    static constexpr double kRepeatDelay = 0.4, kRepeatEvery = 0.15;

    // First in a frame: whether the focus takes part, with the controller as the device
    // or the keyboard's arrows, Tab or Enter pressed since the mouse was last used.
    bool Engage(const InputState& in);
    // Then: `reachable` are the controls the pointer could reach now, in drawing order.
    // Unless engaged, the focus is dropped.
    void Update(const InputState& in, const std::vector<Candidate>& reachable, double now);

    Selectable* focused() const { return focused_.Get(); }
    // Where to draw the frame, or null when nothing is to be shown.
    const Candidate* shown() const { return shown_ ? &focusedAt_ : nullptr; }

    // The control a move from `from` in `direction` reaches among `all` (from itself is
    // skipped): the nearest ahead, counting a step aside twice; with nothing ahead, the
    // farthest behind, in line with it.
    static const Candidate* Next(const std::vector<Candidate>& all, const Candidate& from,
                                 const Vector2& direction);
    // Where the focus starts: the first in reading order that is no way back (a way back
    // only when nothing else is there).
    static const Candidate* First(const std::vector<Candidate>& all);
    // The control `step` places on from `from` in reading order, wrapping at the ends.
    static const Candidate* InReadingOrder(const std::vector<Candidate>& all, const Candidate& from,
                                           int step);
    // B clicked a way back in this frame (what else listens to B leaves it alone then).
    bool cancelUsed() const { return cancelUsed_; }

private:
    Vector2 Direction(const InputState& in, double now);

    Ref<Selectable> focused_;
    Candidate focusedAt_{};
    bool shown_ = false;
    bool cancelUsed_ = false;
    bool engaged_ = false;
    bool keys_ = false;  // the keyboard works the focus, until the mouse is used
    Vector2 heldStick_{0.0f};
    double nextRepeat_ = 0.0;
};

}  // namespace engine
