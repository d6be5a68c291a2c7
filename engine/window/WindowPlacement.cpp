/*
 * Keeps the requested size, raised to at least 64 pixels a side, unless a default size lacks room.
 */
#include "engine/window/WindowPlacement.h"

#include <algorithm>

#include "engine/window/Window.h"

namespace engine {

WindowPlacement WindowPlacement::For(const WindowDef& def, const Area* usable) {
    WindowPlacement p;
    p.width = std::max(def.width, 64);
    p.height = std::max(def.height, 64);
    if (!def.fitDisplay || def.fullscreen || !usable || usable->width < 64 || usable->height < 64)
        return p;
    // A 1280 x 720 default needs 1328 x 768, so it just fits a usable 1366 x 768.
    if (p.width + kDecorationRoom <= usable->width && p.height + kDecorationRoom <= usable->height)
        return p;
    p.centred = false;
    p.x = usable->x;
    p.y = usable->y;
    p.width = usable->width;
    p.height = usable->height;
    p.maximised = true;
    return p;
}

}  // namespace engine
