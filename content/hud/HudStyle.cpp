/*
 * Builds the GUI's light-rimmed label skin on the first call and hands the same shared, read-only
 * object to later callers.
 */
#include "content/hud/HudStyle.h"

namespace content {

std::shared_ptr<const engine::GUISkin> HudStyle::GuiSkin() {
    static const std::shared_ptr<const engine::GUISkin> skin = [] {
        auto s = std::make_shared<engine::GUISkin>();
        s->outlineColor = engine::Color(1.0f, 1.0f, 1.0f, 0.9f);
        s->outlineWidth = 1.5f;
        return s;
    }();
    return skin;
}

}  // namespace content
