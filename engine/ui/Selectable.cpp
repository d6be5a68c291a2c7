/*
 * Derives the visual state from the flags on each call and picks the matching tint from colors.
 */
#include "engine/ui/Selectable.h"

namespace engine {

Selectable::State Selectable::state() const {
    // The order sets the priority: disabled hides a press, and a press hides the highlight.
    if (!interactable) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (highlighted_) return State::Highlighted;
    return State::Normal;
}

Color Selectable::tint() const {
    switch (state()) {
        case State::Normal:
            return colors.normalColor;
        case State::Highlighted:
            return colors.highlightedColor;
        case State::Pressed:
            return colors.pressedColor;
        case State::Disabled:
            return colors.disabledColor;
    }
    return colors.normalColor;
}

}  // namespace engine
