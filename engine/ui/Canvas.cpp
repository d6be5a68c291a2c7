/*
 * Works out how many screen pixels one canvas unit covers, and keeps the canvas registered with
 * UISystem while enabled. The canvas rectangle is the screen size divided by that scale.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/UISystem.h"

namespace engine {

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(w, h));
    const float m = math::Clamp01(matchWidthOrHeight);
    // A 1600x600 screen with an 800x600 reference gives w = 1 and h = 0, so m = 0.5 yields 2^0.5,
    // about 1.41.
    return std::exp2(w + (h - w) * m);
}

Rect Canvas::canvasRect() const {
    const float s = scaleFactor();
    return {0.0f, 0.0f, static_cast<float>(Screen::width()) / s,
            static_cast<float>(Screen::height()) / s};
}

void Canvas::OnEnable() {
    Engine::Current().Get<UISystem>().Register(*this);
}

// Skipped when no engine or UISystem is found, as there is nothing to leave then.
void Canvas::OnDisable() {
    if (Engine* e = Engine::TryCurrent())
        if (UISystem* ui = e->Find<UISystem>()) ui->Unregister(*this);
}

}  // namespace engine
