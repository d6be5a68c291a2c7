#include "content/hud/WindArrows.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/resources/Texture.h"

namespace content {
namespace {

// 4 x 4 samples per pixel: smooth edges at the small size the HUD shows them.
constexpr int kSamples = 4;

// Inside the upward arrow, in a frame of side 1 centred on the origin: a head of
// height 0.34 on a shaft 0.12 wide, the whole 0.84 long.
bool InArrow(float x, float y) {
    constexpr float kTip = 0.42f, kHeadBase = 0.08f, kTail = -0.42f;
    if (y > kTip || y < kTail) return false;
    if (y >= kHeadBase) return std::abs(x) <= 0.26f * (kTip - y) / (kTip - kHeadBase);
    return std::abs(x) <= 0.06f;
}

// Paints one frame of side kSide at column `left` of `px` (a `width` wide picture):
// white, as opaque as the share of each pixel's samples `inside` the shape, taken
// in frame coordinates of side 1 centred on the origin (y up).
template <class Inside>
void Paint(std::vector<uint8_t>& px, int width, int left, Inside inside) {
    const int side = WindArrows::kSide;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float u = (x + (sx + 0.5f) / kSamples) / side - 0.5f;
                    const float v = (y + (sy + 0.5f) / kSamples) / side - 0.5f;
                    hits += inside(u, v) ? 1 : 0;
                }
            if (!hits) continue;
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + left + x) * 4;
            px[i] = px[i + 1] = px[i + 2] = 255;
            px[i + 3] = static_cast<uint8_t>(std::lround(255.0f * hits / (kSamples * kSamples)));
        }
}

// A clamped texture of `width` x kSide whose pixels `paint` fills when first read.
std::shared_ptr<engine::Texture> Painted(int width, const char* name,
                                         void (*paint)(std::vector<uint8_t>&)) {
    auto texture = engine::Texture::Painted(width, WindArrows::kSide, [width, paint] {
        std::vector<uint8_t> px(static_cast<size_t>(width) * WindArrows::kSide * 4, 0);
        paint(px);
        return px;
    });
    texture->wrap = engine::Texture::Wrap::Clamp;
    texture->name = name;
    return texture;
}

std::shared_ptr<engine::Texture> BuildArrows() {
    return Painted(
        WindArrows::kSide * WindArrows::kFrames, "WindArrows", [](std::vector<uint8_t>& px) {
            for (int f = 0; f < WindArrows::kFrames; ++f) {
                // Turned clockwise by a: a point is in it when the point turned
                // back (counter-clockwise by a) is in the upright arrow.
                const float a =
                    360.0f * static_cast<float>(f) / WindArrows::kFrames * engine::math::kDeg2Rad;
                const float c = std::cos(a), s = std::sin(a);
                Paint(px, WindArrows::kSide * WindArrows::kFrames, f * WindArrows::kSide,
                      [c, s](float u, float v) { return InArrow(u * c - v * s, u * s + v * c); });
            }
        });
}

std::shared_ptr<engine::Texture> BuildDial() {
    return Painted(WindArrows::kSide, "WindDial", [](std::vector<uint8_t>& px) {
        Paint(px, WindArrows::kSide, 0, [](float u, float v) { return u * u + v * v <= 0.25f; });
    });
}

const engine::TextureRef& ArrowTexture() {
    static const engine::TextureRef ref = engine::TextureRef::From(BuildArrows());
    return ref;
}

}  // namespace

engine::Rect WindArrows::Frame(float degrees) {
    const float turns = degrees / 360.0f;
    int f = static_cast<int>(std::lround((turns - std::floor(turns)) * kFrames)) % kFrames;
    const float w = 1.0f / kFrames;
    return {static_cast<float>(f) * w, 0.0f, w, 1.0f};
}

engine::Sprite WindArrows::Arrow(float degrees) {
    engine::Sprite sprite;
    sprite.texture = ArrowTexture();
    sprite.uv = Frame(degrees);
    sprite.name = "WindArrow";
    return sprite;
}

engine::Sprite WindArrows::Dial() {
    static const engine::TextureRef ref = engine::TextureRef::From(BuildDial());
    engine::Sprite sprite;
    sprite.texture = ref;
    sprite.name = "WindDial";
    return sprite;
}

}  // namespace content
