// Image: a sprite (or a plain colour when it has none) drawn over its UIRect,
// optionally filled only in part (progress bars, radial timers).
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Sprite.h"
#include "engine/core/Component.h"

namespace engine {

enum class ImageType : uint8_t { Simple, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

class Image : public Component {
public:
    Sprite sprite;  // empty: a rectangle of `color`
    Color color = Color::White();
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // 0..1 of the image shown when Filled; values outside are clamped when drawn.
    float fillAmount = 1.0f;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom,
    // 1 right, 2 top, 3 left (where the sweep starts).
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Fit the sprite inside the rectangle without stretching it.
    bool preserveAspect = false;
    // Takes pointer presses (and so blocks elements below it).
    bool raycastTarget = true;
};

}  // namespace engine
