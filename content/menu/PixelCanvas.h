// PixelCanvas: RGBA pixels our own pictures are painted into (menu icons, posters)
// when their texture is first read, with the blend and edge helpers they share.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Sprite.h"

namespace content {

class PixelCanvas {
public:
    PixelCanvas(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }
    // Blends over what is there, so shapes can be layered; rows from the bottom up,
    // as textures take them. Outside the canvas nothing happens.
    void Blend(int x, int y, float r, float g, float b, float a);
    void Blend(int x, int y, const engine::Color& c, float a) { Blend(x, y, c.r, c.g, c.b, a); }

    // Coverage of a pixel by a shape whose signed distance (pixels, negative inside)
    // is d: a one-pixel ramp, so edges are smooth at any size.
    static float Cover(float d);
    // Signed distance to a box of half size (hw, hh) with rounded corners.
    static float RoundedBox(float x, float y, float cx, float cy, float hw, float hh, float radius);

    // A clamped texture's sprite whose pixels `paint` draws on a canvas of that size
    // when they are first read (see engine::Texture::Painted): a run that draws
    // nothing never paints them. `paint` may run on any thread.
    static engine::Sprite Painted(int width, int height, std::string name,
                                  std::function<void(PixelCanvas&)> paint);

private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

}  // namespace content
