/*
 * Moves a focus over the controls it is given and clicks them for the player. Engage has to run
 * first in a frame: it decides from the input whether the focus takes part, and Update acts on
 * that answer. Update finds the focused control in the list, asks Direction for a move, picks the
 * new control by geometry or by reading order, then sends the clicks. It keeps a copy of the
 * chosen entry, because the list belongs to the caller.
 */
#include "engine/ui/UIFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/InputState.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {
Vector2 Centre(const Rect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Along `direction` (a unit axis) and aside of it, from a to b.
void Apart(const Vector2& a, const Vector2& b, const Vector2& direction, float& along,
           float& aside) {
    // The dot product gives the signed distance along the axis, and the size of the cross product
    // the distance off it: from (0, 0) to (30, 40) with direction (0, 1), along is 40 and aside is
    // 30.
    const Vector2 d = b - a;
    along = d.x * direction.x + d.y * direction.y;
    aside = std::abs(d.x * direction.y - d.y * direction.x);
}
}  // namespace

const UIFocus::Candidate* UIFocus::Next(const std::vector<Candidate>& all, const Candidate& from,
                                        const Vector2& direction) {
    const Vector2 c = Centre(from.rect);
    const Candidate* ahead = nullptr;
    const Candidate* behind = nullptr;
    float bestAhead = std::numeric_limits<float>::max();
    float bestBehind = std::numeric_limits<float>::max();
    for (const Candidate& o : all) {
        if (o.control == from.control) continue;
        float along = 0.0f, aside = 0.0f;
        Apart(c, Centre(o.rect), direction, along, aside);
        // Ahead: past the half of the control's own size, so a neighbour in the same
        // row is not "below" it by a pixel of misalignment.
        const float half = std::abs(direction.x) * from.rect.width * 0.25f +
                           std::abs(direction.y) * from.rect.height * 0.25f;
        if (along > half) {
            // Straight ahead by 100 scores 100, while 60 ahead and 30 aside scores 120 and loses.
            const float score = along + 2.0f * aside;
            if (score < bestAhead) bestAhead = score, ahead = &o;
        } else {
            const float score = along + aside;  // most negative: the far side
            if (score < bestBehind) bestBehind = score, behind = &o;
        }
    }
    return ahead ? ahead : behind;
}

const UIFocus::Candidate* UIFocus::First(const std::vector<Candidate>& all) {
    // Tops this close count as one row, so a taller button beside does not jump ahead.
    constexpr float kRow = 8.0f;
    const Candidate* best = nullptr;
    for (const Candidate& o : all) {
        // A way back and an ordinary control are not compared by position: the ordinary one
        // replaces the way back and is not replaced by it.
        if (!best || best->control->cancel != o.control->cancel) {
            if (!best || best->control->cancel) best = &o;
            continue;
        }
        const float top = o.rect.yMax(), bestTop = best->rect.yMax();
        // With the best at top 500 and x 300, a control at top 495 and x 100 is in the same row
        // (495 > 492) and further left, so it takes over.
        if (top > bestTop + kRow || (top > bestTop - kRow && o.rect.x < best->rect.x)) best = &o;
    }
    return best;
}

const UIFocus::Candidate* UIFocus::InReadingOrder(const std::vector<Candidate>& all,
                                                  const Candidate& from, int step) {
    // As First reads: rows from the top (tops this close are one row), left to right.
    constexpr float kRow = 8.0f;
    std::vector<const Candidate*> order;
    order.reserve(all.size());
    for (const Candidate& c : all) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(), [](const Candidate* a, const Candidate* b) {
        const float ta = a->rect.yMax(), tb = b->rect.yMax();
        if (std::abs(ta - tb) > kRow) return ta > tb;
        return a->rect.x < b->rect.x;
    });
    const auto at = std::find_if(order.begin(), order.end(),
                                 [&](const Candidate* c) { return c->control == from.control; });
    if (at == order.end() || order.empty()) return nullptr;
    const int n = static_cast<int>(order.size());
    const int i = static_cast<int>(at - order.begin());
    // The second modulo keeps the index in range for negative steps: with five controls, -1 from
    // index 0 gives -1 + 5 = 4, the last one.
    return order[static_cast<size_t>(((i + step) % n + n) % n)];
}

namespace {
bool NavigationKeyDown(const InputState& in) {
    for (const char* key : {"up", "down", "left", "right", "tab", "return", "keypad enter"})
        if (in.GetKeyDown(key)) return true;
    return false;
}
bool MouseUsed(const InputState& in) {
    return in.mouseDelta() != Vector2(0.0f) || in.mouseScrollDelta() != Vector2(0.0f) ||
           in.GetMouseButtonDown(0) || in.GetMouseButtonDown(1) || in.GetMouseButtonDown(2);
}
}  // namespace

bool UIFocus::Engage(const InputState& in) {
    // Touch and mouse are tested first, so they win over a key pressed in the same frame; with
    // neither, keys_ keeps its value from earlier frames.
    if (in.lastDevice() == InputDevice::Touch || MouseUsed(in))
        keys_ = false;
    else if (NavigationKeyDown(in))
        keys_ = true;
    engaged_ = in.lastDevice() == InputDevice::Controller || keys_;
    return engaged_;
}

Vector2 UIFocus::Direction(const InputState& in, double now) {
    if (in.GetPadDown(PadControl::DPadUp) || in.GetKeyDown("up")) return {0.0f, 1.0f};
    if (in.GetPadDown(PadControl::DPadDown) || in.GetKeyDown("down")) return {0.0f, -1.0f};
    if (in.GetPadDown(PadControl::DPadLeft) || in.GetKeyDown("left")) return {-1.0f, 0.0f};
    if (in.GetPadDown(PadControl::DPadRight) || in.GetKeyDown("right")) return {1.0f, 0.0f};
    const Vector2 stick(in.GetPadAxis(PadAxis::LeftX), in.GetPadAxis(PadAxis::LeftY));
    Vector2 push{0.0f};
    // Only the stronger axis counts, which turns a slanted push such as (0.6, 0.7) into plain up.
    if (std::abs(stick.x) >= kStickPush || std::abs(stick.y) >= kStickPush)
        push = std::abs(stick.x) > std::abs(stick.y) ? Vector2(stick.x > 0 ? 1.0f : -1.0f, 0.0f)
                                                     : Vector2(0.0f, stick.y > 0 ? 1.0f : -1.0f);
    // A change acts at once, and letting go also lands here with a zero push, so the next push
    // counts as new. A push begun at second 10 moves then, and repeats at about 10.4 and 10.55.
    if (push != heldStick_) {
        heldStick_ = push;
        nextRepeat_ = now + kRepeatDelay;
        return push;
    }
    if (push != Vector2(0.0f) && now >= nextRepeat_) {
        nextRepeat_ = now + kRepeatEvery;
        return push;
    }
    return {0.0f, 0.0f};
}

void UIFocus::Update(const InputState& in, const std::vector<Candidate>& reachable, double now) {
    shown_ = false;
    cancelUsed_ = false;
    if (!engaged_ || reachable.empty()) {
        focused_.Reset();
        // A stick still held when the focus comes back then counts as a new push.
        heldStick_ = Vector2(0.0f);
        return;
    }
    const Candidate* at = nullptr;
    for (const Candidate& c : reachable)
        if (c.control == focused_.Get()) at = &c;
    // Nothing focused yet, or it went away (its panel closed): start again. The press
    // that brings the focus up only shows it, so the first press does no surprise.
    const bool fresh = !at;
    if (fresh) at = First(reachable);

    // Asked even for a fresh focus, so a stick push that brings the focus up is remembered in
    // heldStick_ and moves nothing until the repeat delay is over.
    const Vector2 direction = Direction(in, now);
    if (fresh) {
        focused_ = Ref<Selectable>(at->control);
        focusedAt_ = *at;
        shown_ = true;
        return;
    }
    Slider* slider = dynamic_cast<Slider*>(at->control);
    if (direction != Vector2(0.0f)) {
        if (slider && direction.y == 0.0f) {
            // A slider from 0 to 5 moves by 0.5 a press. The sideways push is used up here, so it
            // does not also move the focus.
            const float step =
                slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10.0f;
            slider->SetValue(slider->value() + direction.x * step);
        } else if (const Candidate* next = Next(reachable, *at, direction)) {
            at = next;
        }
    } else if (in.GetKeyDown("tab")) {
        const bool back = in.GetKey("left shift") || in.GetKey("right shift");
        if (const Candidate* next = InReadingOrder(reachable, *at, back ? -1 : 1)) at = next;
    }
    focused_ = Ref<Selectable>(at->control);
    focusedAt_ = *at;
    shown_ = true;

    const bool press =
        in.GetPadDown(PadControl::A) || in.GetKeyDown("return") || in.GetKeyDown("keypad enter");
    // Runs after the move, so a press in the same frame clicks the control just reached.
    if (press && at->control->interactable) at->control->OnPointerClick();
    if (in.GetPadDown(PadControl::B)) {
        // The top-most way back, as the pointer would find it.
        for (auto it = reachable.rbegin(); it != reachable.rend(); ++it)
            if (it->control->cancel && it->control->interactable) {
                it->control->OnPointerClick();
                cancelUsed_ = true;
                break;
            }
    }
}

}  // namespace engine
