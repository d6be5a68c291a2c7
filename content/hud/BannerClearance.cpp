/*
 * Polls the strips the ad overlay covers and refits the HUD when they or the canvas scale change.
 */
#include "content/hud/BannerClearance.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "game/level/ScoreManager.h"
#include "game/level/UIEvents.h"
#include "services/adnetwork/FullScreenAdOverlay.h"

namespace content {

void BannerClearance::LateUpdate() {
    const auto* overlay = engine::Engine::Current().Find<services::FullScreenAdOverlay>();
    const float top = overlay ? overlay->coveredTop() : 0.0f;
    const float bottom = overlay ? overlay->coveredBottom() : 0.0f;
    const engine::Canvas* canvas = area ? area->canvas() : nullptr;
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Unchanged values are not applied again, so the targets need to be set before the first pass.
    if (top == top_ && bottom == bottom_ && scale == scale_) return;
    top_ = top;
    bottom_ = bottom;
    scale_ = scale;
    if (area && scale > 0.0f) {
        // Pixels become canvas units here: top 60 and bottom 90 at scale 1.5 make the area 100
        // units shorter and shift it up by 10.
        area->sizeDelta = {0.0f, -(top + bottom) / scale};
        area->anchoredPosition = {0.0f, (bottom - top) * 0.5f / scale};
    }
    if (score) score->top = top;
    if (events) events->bannerRestY = UIEvents::kBannerY + bottom;
}

}  // namespace content
