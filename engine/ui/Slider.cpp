/*
 * Keeps a number within the limits and moves the fill and handle anchors to show it. DragTo turns
 * a pointer position into a fraction along the rectangle, SetNormalizedValue maps that to the
 * limits, and SetValue stores it, updates the visuals and then raises the event.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UIRect.h"

namespace engine {

// The limits may come in either order. NaN is replaced first, since it compares false with both
// limits.
float Slider::Constrain(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = math::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    const float before = value();
    value_ = Constrain(v);
    // Visuals come before the event, so listeners find the anchors already up to date.
    UpdateVisuals();
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // A zero span has no fraction to compute, so it counts as the start.
    if (maxValue == minValue) return 0.0f;
    return math::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * math::Clamp01(t));
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis =
        (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    // At t = 0.25 a reversed fill spans 0.75 to 1 and the handle sits at 0.75.
    if (UIRect* fill = fillRect.Get()) {
        fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (UIRect* handle = handleRect.Get()) {
        const float at = reversed ? 1.0f - t : t;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

void Slider::DragTo(const Vector2& p) {
    const UIRect* r = GetComponent<UIRect>();
    if (!r) return;
    const Rect w = r->worldRect();
    const bool horizontal =
        direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    float t = horizontal ? (w.width > 0 ? (p.x - w.x) / w.width : 0.0f)
                         : (w.height > 0 ? (p.y - w.y) / w.height : 0.0f);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

}  // namespace engine
