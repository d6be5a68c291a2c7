// Slider: a value between minValue and maxValue, set from code or by dragging the
// pointer along the slider's rectangle. The fill and handle rectangles follow it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class UIRect;

class Slider : public Selectable {
public:
    enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    // Values are rounded to whole numbers.
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    // Stretched from the start to the value (anchors are rewritten); optional.
    Ref<UIRect> fillRect;
    // Anchored at the value; optional.
    Ref<UIRect> handleRect;
    // Raised with the new value whenever it changes (not by SetValueWithoutNotify).
    Event<float> onValueChanged;

    // Clamped to [min, max] (and rounded with wholeNumbers) at read time, so that
    // changing the limits later keeps the value valid.
    float value() const { return Constrain(value_); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0..1 along the slider.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    // Writes the fill and handle anchors for the current value.
    void UpdateVisuals();

    void OnPointerDown(const Vector2& screenPoint) override { DragTo(screenPoint); }
    void OnPointerDrag(const Vector2& screenPoint) override { DragTo(screenPoint); }

private:
    float Constrain(float v) const;
    void DragTo(const Vector2& screenPoint);

    float value_ = 0.0f;
};

}  // namespace engine
