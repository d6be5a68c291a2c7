// WindArrows: the wind indicator's pictures, drawn once by our own code: an arrow in
// kFrames directions side by side in one texture (a frame is picked by its uv, so a
// turning arrow costs no new texture and no allocation), and the round dial under it.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Sprite.h"

namespace content {

class WindArrows {
public:
    static constexpr int kFrames = 32;  // 11.25 degrees apart
    static constexpr int kSide = 64;    // pixels of one frame

    // The arrow pointing `degrees` clockwise from straight up (the way it blows to).
    static engine::Sprite Arrow(float degrees);
    // The uv of that frame in Arrow's texture.
    static engine::Rect Frame(float degrees);
    static engine::Sprite Dial();
};

}  // namespace content
