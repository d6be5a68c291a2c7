// PlacePoster: a small picture of each level's place, painted by our own code once per
// level and kept: the loading screen shows it, and the in-house test ads are posters
// of our places.
#pragma once

#include "engine/base/Sprite.h"

namespace content {

class PlacePoster {
public:
    // 16:9 pixels of the picture.
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    // The picture of `level`'s place (numbers outside the levels wrap, as the moods do).
    static const engine::Sprite& Of(int level);
    // The level's name as the screens show it, e.g. "Golden morning".
    static const char* NameOf(int level);
};

}  // namespace content
