/*
 * Builds a square byte image by summing octaves of lattice noise. Pattern scales each texel into
 * an octave's lattice, Noise blends the four surrounding corners, and Hash supplies each corner's
 * value from its coordinates alone, so every call gives the same image.
 */
#include "engine/render/tools/SkyClouds.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Hash(uint32_t x, uint32_t y, uint32_t octave) {
    uint32_t h = x * 374761393u + y * 668265263u + octave * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Smoothly interpolated lattice values, the lattice wrapping every `cells`.
float Noise(float x, float y, int cells, uint32_t octave) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    // The smoothstep weights have zero slope at both ends, which hides creases along cell borders.
    const float ux = tx * tx * (3.0f - 2.0f * tx), uy = ty * ty * (3.0f - 2.0f * ty);
    // Adding cells before the second modulo keeps negative coordinates in range. With 16 cells,
    // corner 16 reads corner 0, which closes the seam.
    auto at = [&](int cx, int cy) {
        return Hash(static_cast<uint32_t>(((cx % cells) + cells) % cells),
                    static_cast<uint32_t>(((cy % cells) + cells) % cells), octave);
    };
    const float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * ux;
    const float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * ux;
    return a + (b - a) * uy;
}

}  // namespace

std::vector<uint8_t> SkyClouds::Pattern() {
    std::vector<uint8_t> out(static_cast<size_t>(kSize) * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float v = 0.0f, amplitude = 0.5f;
            int cells = kCells;
            for (uint32_t octave = 0; octave < 4; ++octave) {
                // The first octave has 16 texels per cell (256 / 16); the fourth has 128 cells, so
                // 2 texels each.
                const float scale = static_cast<float>(cells) / kSize;
                v += amplitude * Noise(static_cast<float>(x) * scale, static_cast<float>(y) * scale,
                                       cells, octave);
                amplitude *= 0.5f;
                cells *= 2;
            }
            out[static_cast<size_t>(y) * kSize + x] =
                static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        }
    return out;
}

}  // namespace engine
