#include "content/weapon/WeaponTextures.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace content {
namespace {

// A square image, four bytes to a pixel, that starts out fully transparent, so whatever is not
// painted lets the view show through. Set ignores points outside the square.
struct Canvas {
    int size;
    std::vector<uint8_t> px;
    explicit Canvas(int s) : size(s), px(static_cast<size_t>(s * s * 4), 0) {}
    void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        if (x < 0 || y < 0 || x >= size || y >= size) return;
        uint8_t* p = &px[static_cast<size_t>((y * size + x) * 4)];
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = a;
    }
};

// A clamped square texture of `size` whose pixels `paint` draws when first read: a
// run that draws nothing never paints them (the scope alone is a megabyte).
engine::TextureRef Painted(int size, const char* name, void (*paint)(Canvas&)) {
    auto tex = engine::Texture::Painted(size, size, [size, paint] {
        Canvas c(size);
        paint(c);
        return std::move(c.px);
    });
    tex->name = name;
    tex->wrap = engine::Texture::Wrap::Clamp;
    return engine::TextureRef::From(tex);
}

}  // namespace

const engine::TextureRef& WeaponTextures::Crosshair() {
    static const engine::TextureRef ref = Painted(64, "Crosshair", [](Canvas& c) {
        const int mid = 32;
        for (int i = 6; i < 26; ++i) {
            for (int w = -1; w <= 0; ++w) {
                c.Set(mid + w, i, 255, 255, 255, 230);
                c.Set(mid + w, 63 - i, 255, 255, 255, 230);
                c.Set(i, mid + w, 255, 255, 255, 230);
                c.Set(63 - i, mid + w, 255, 255, 255, 230);
            }
        }
        for (int y = -1; y <= 0; ++y)
            for (int x = -1; x <= 0; ++x) c.Set(mid + x, mid + y, 255, 60, 40, 255);
    });
    return ref;
}

const engine::TextureRef& WeaponTextures::Scope() {
    static const engine::TextureRef ref = Painted(512, "Scope", [](Canvas& c) {
        const int n = c.size;
        const float centre = (n - 1) * 0.5f;
        const float lens = n * 0.5f * 0.96f;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const float dx = x - centre;
                const float dy = y - centre;
                const float r = std::sqrt(dx * dx + dy * dy);
                if (r > lens) {
                    c.Set(x, y, 0, 0, 0, 255);  // the tube's black
                } else if (r > lens - 6.0f) {
                    c.Set(x, y, 10, 10, 12, 200);  // a soft dark rim
                }
            }
        }
        // Reticle: fine lines across, heavier posts towards the rim, a gap at the centre.
        for (int i = 0; i < n; ++i) {
            const float d = std::fabs(i - centre);
            if (d < 10.0f || d > lens) continue;
            const int half = d > lens * 0.55f ? 2 : 0;
            for (int w = -half; w <= half + 1; ++w) {
                c.Set(static_cast<int>(centre) + w, i, 0, 0, 0, 255);
                c.Set(i, static_cast<int>(centre) + w, 0, 0, 0, 255);
            }
        }
        // Holdover marks below the centre, one every 24 pixels.
        for (int k = 1; k <= 4; ++k) {
            const int y = static_cast<int>(centre) - 24 * k;
            for (int x = -6; x <= 7; ++x) c.Set(static_cast<int>(centre) + x, y, 0, 0, 0, 255);
        }
    });
    return ref;
}

}  // namespace content
