// PlacePicture: a small painted view of a level's place, as the hunter first sees it
// from the vantage point in the level's light: sky and sun, the land's shape and
// colours, its water, trees, bushes and rocks, the haze. Drawn on the CPU by our own
// code from the place's data (no window or GPU needed) when its pixels are first
// read, and kept for the run.
//
//   engine::Image& img = ...;
//   img.sprite = PlacePicture::For(level);            // 320 x 180
//   img.sprite = PlacePicture::For(level, 640, 360);  // a poster
//   PlacePicture::Prepare(640, 360);  // early, to have all seven ready off the main loop
#pragma once

#include <cstdint>
#include <vector>

#include "content/level/Place.h"
#include "engine/base/Sprite.h"

namespace content {

class PlacePicture {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    // The picture of level `level`'s place (numbers outside 0..6 wrap), `width` x
    // `height` pixels: the same sprite for the rest of the run. Its pixels are painted
    // when they are first read (a few tens of milliseconds at 320 x 180), so a run that
    // draws nothing never paints them. Main loop only.
    static const engine::Sprite& For(int level, int width = kWidth, int height = kHeight);

    // Starts painting every level's picture of that size on one worker thread, so the
    // renderer finds them ready instead of painting them then (it waits for a picture
    // still in the works). A size already started is not started again. Main loop only.
    static void Prepare(int width = kWidth, int height = kHeight);

    // The pixels alone, rendered afresh on any thread: RGBA, rows from the bottom up
    // as engine::Texture::FromPixels takes them. Sizes are clamped to 8..2048.
    static std::vector<uint8_t> Render(const Place& place, int width, int height);
};

}  // namespace content
