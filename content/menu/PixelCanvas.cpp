/*
 * Software painting of small RGBA pictures: shapes are given as signed distances, Cover turns a
 * distance into an alpha, and Blend layers the colour onto the pixels. Painted wraps such a
 * routine in a texture that runs it later.
 */
#include "content/menu/PixelCanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/resources/Texture.h"

namespace content {

PixelCanvas::PixelCanvas(int width, int height)
    : w_(width), h_(height), px_(static_cast<size_t>(width * height * 4), 0) {}

void PixelCanvas::Blend(int x, int y, float r, float g, float b, float a) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0.0f) return;
    uint8_t* p = &px_[static_cast<size_t>((y * w_ + x) * 4)];
    a = std::min(a, 1.0f);
    const float under = p[3] / 255.0f;
    // Colours are stored unmultiplied, so mix divides by the resulting alpha. Half-opaque white
    // over an empty pixel stays white at alpha 0.5; over opaque black it gives 128.
    const float out = a + under * (1.0f - a);
    auto mix = [&](uint8_t dst, float src) {
        const float v = (src * a + dst / 255.0f * under * (1.0f - a)) / std::max(out, 1e-6f);
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    p[0] = mix(p[0], r);
    p[1] = mix(p[1], g);
    p[2] = mix(p[2], b);
    p[3] = static_cast<uint8_t>(out * 255.0f + 0.5f);
}

float PixelCanvas::Cover(float d) {
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

float PixelCanvas::RoundedBox(float x, float y, float cx, float cy, float hw, float hh,
                              float radius) {
    // The radius must not exceed either half size. For half sizes of 10 and radius 2, (10, 0)
    // gives 0, the centre -10.
    const float qx = std::abs(x - cx) - (hw - radius);
    const float qy = std::abs(y - cy) - (hh - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

engine::Sprite PixelCanvas::Painted(int width, int height, std::string name,
                                    std::function<void(PixelCanvas&)> paint) {
    // Everything is captured by value because painting may happen after this call has returned;
    // whatever `paint` refers to must live as long.
    auto tex = engine::Texture::Painted(width, height, [width, height, paint = std::move(paint)] {
        PixelCanvas canvas(width, height);
        paint(canvas);
        return std::move(canvas.px_);
    });
    tex->name = name;
    tex->wrap = engine::Texture::Wrap::Clamp;
    engine::Sprite sprite;
    sprite.texture = engine::TextureRef::From(tex);
    sprite.name = name;
    return sprite;
}

}  // namespace content
