// Selectable: the shared part of UI controls that react to the pointer (Button,
// Slider, Toggle): interactable state, pressed/highlighted state and colour tint of
// the target image. UISystem delivers the pointer events.
#pragma once

#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class Image;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component {
public:
    enum class State : uint8_t { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    // The screen's way back (a Back, Close or Resume button): a controller's B clicks it
    // wherever the focus is (UIFocus).
    bool cancel = false;
    ColorBlock colors;
    // The image tinted by the state; the Image on this object when not set.
    Ref<Image> targetGraphic;

    State state() const;
    bool isPressed() const { return pressed_; }
    bool isHighlighted() const { return highlighted_; }
    // The multiplier the state applies to the target image's colour.
    Color tint() const;

    // --- Pointer events (UISystem calls these; positions in screen pixels) ------
    virtual void OnPointerDown(const Vector2& /*screenPoint*/) {}
    virtual void OnPointerDrag(const Vector2& /*screenPoint*/) {}
    // A press and release on this same interactable control.
    virtual void OnPointerClick() {}

    void SetPressed(bool on) { pressed_ = on; }
    void SetHighlighted(bool on) { highlighted_ = on; }

private:
    bool pressed_ = false;
    bool highlighted_ = false;
};

}  // namespace engine
