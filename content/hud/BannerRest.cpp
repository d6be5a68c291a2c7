/*
 * Kills the rect's tweens before writing hiddenY, so that a slide still running cannot move it
 * again.
 */
#include "content/hud/BannerRest.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIRect.h"

namespace content {

void BannerRest::OnDisable() {
    auto* rect = GetComponent<engine::UIRect>();
    if (!rect) return;
    engine::Tween::Kill(*rect);
    rect->anchoredPosition.y = hiddenY;
}

}  // namespace content
