/*
 * Paints the menu pictures pixel by pixel, each on the first call to its method, and keeps it in a
 * function-local static, so callers share one sprite by reference. Shapes are signed distances
 * that Cover turns into blend weights: a minimum joins shapes, and a product of weights clips one
 * by another. Both sound icons start from the same speaker and add their own mark to its right.
 */
#include "content/menu/MenuArt.h"

#include <algorithm>
#include <cmath>

#include "content/menu/PixelCanvas.h"

namespace content {
namespace {

// The painting helpers every picture here uses.
constexpr auto Cover = &PixelCanvas::Cover;
constexpr auto RoundedBox = &PixelCanvas::RoundedBox;

// The far and near ridges of the emblem, as heights over x in 0..1.
float FarRidge(float t) {
    return 0.50f + 0.10f * std::sin(t * 7.0f + 0.6f) + 0.05f * std::sin(t * 17.0f);
}
// The peak is a triangle centred on t = 0.58 that reaches zero 1 / 3.2 = 0.3125 to either side;
// the maximum with zero keeps it from digging valleys beyond that.
float NearRidge(float t) {
    const float peak = 0.26f * std::max(0.0f, 1.0f - std::abs(t - 0.58f) * 3.2f);
    return 0.30f + peak + 0.03f * std::sin(t * 23.0f);
}

void Speaker(PixelCanvas& p) {
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            // Box and cone of the speaker.
            const float box = RoundedBox(fx, fy, 16.0f, 32.0f, 7.0f, 9.0f, 2.0f);
            // The half height grows from 9 at x = 22 to 20.9 at x = 36. The cone starts at x = 20,
            // inside the box that ends at 23, so the two join without a seam.
            const float coneHalf = 9.0f + (fx - 22.0f) * 0.85f;
            const float cone =
                (fx >= 20.0f && fx <= 36.0f) ? std::abs(fy - 32.0f) - coneHalf : 1e3f;
            p.Blend(x, y, 1, 1, 1, Cover(std::min(box, cone)));
        }
}

}  // namespace

const engine::Sprite& MenuArt::Logo() {
    static const engine::Sprite sprite = PixelCanvas::Painted(512, 256, "Logo", [](PixelCanvas& p) {
        const float cx = 128.0f, cy = 128.0f, ring = 112.0f;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < 256; ++x) {
                const float fx = x + 0.5f, fy = y + 0.5f;
                const float r = std::hypot(fx - cx, fy - cy);
                const float inside = Cover(r - (ring - 6.0f));
                if (inside > 0.0f) {
                    // Dusk sky: deep blue above, amber at the horizon.
                    const float t = std::clamp((fy - cy + ring) / (2.0f * ring), 0.0f, 1.0f);
                    // The weight t is 0 at the ring's bottom and 1 at its top. Multiplying each
                    // layer by inside keeps sky, sun and ridges within the disc.
                    p.Blend(x, y, 0.95f - 0.75f * t, 0.55f - 0.30f * t, 0.25f + 0.25f * t, inside);
                    const float sun = std::hypot(fx - 150.0f, fy - 150.0f) - 30.0f;
                    p.Blend(x, y, 1.0f, 0.86f, 0.45f, inside * Cover(sun));
                    const float u = (fx - (cx - ring)) / (2.0f * ring);
                    // Ridge heights are fractions of the ring's diameter: 0.5 lands at 16 + 0.5 *
                    // 224 = 128. The ridges come after the sun so that they hide its lower part.
                    const float far = (cy - ring) + FarRidge(u) * 2.0f * ring;
                    p.Blend(x, y, 0.27f, 0.24f, 0.33f, inside * Cover(fy - far));
                    const float near = (cy - ring) + NearRidge(u) * 2.0f * ring;
                    p.Blend(x, y, 0.10f, 0.12f, 0.10f, inside * Cover(fy - near));
                }
                // The ring and four reticle ticks pointing at the centre.
                p.Blend(x, y, 0.96f, 0.93f, 0.86f, Cover(std::abs(r - ring) - 5.0f));
                // Pixel centres lie at halves, so the strict 2.5 limit gives ticks four pixels
                // wide. They run from radius 78 to 122, crossing the ring.
                const bool onAxis = std::abs(fx - cx) < 2.5f || std::abs(fy - cy) < 2.5f;
                if (onAxis && r > ring - 34.0f && r < ring + 10.0f)
                    p.Blend(x, y, 0.96f, 0.93f, 0.86f, 1.0f);
            }
    });
    return sprite;
}

const engine::Sprite& MenuArt::Lock() {
    static const engine::Sprite sprite = PixelCanvas::Painted(64, 64, "Lock", [](PixelCanvas& p) {
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                const float fx = x + 0.5f, fy = y + 0.5f;
                const float body = RoundedBox(fx, fy, 32.0f, 22.0f, 20.0f, 16.0f, 4.0f);
                // The shackle: a half ring above the body.
                const float arc = fy > 34.0f ? std::abs(std::hypot(fx - 32.0f, fy - 38.0f) - 12.0f)
                                             : std::abs(std::abs(fx - 32.0f) - 12.0f);
                // Starting at 30, below the body's top edge at 38, lets the shackle run into the
                // body with no gap.
                const float shackle = (fy > 30.0f) ? arc - 3.5f : 1e3f;
                const float keyhole = std::hypot(fx - 32.0f, fy - 24.0f) - 4.0f;
                // The keyhole is cut out of the weight rather than painted, so it stays
                // transparent whatever tint the image gets.
                p.Blend(x, y, 1, 1, 1, Cover(std::min(body, shackle)) * (1.0f - Cover(keyhole)));
            }
    });
    return sprite;
}

const engine::Sprite& MenuArt::SoundOn() {
    static const engine::Sprite sprite =
        PixelCanvas::Painted(64, 64, "SoundOn", [](PixelCanvas& p) {
            Speaker(p);
            // Starting at column 36, where the cone ends, keeps only the right-hand arcs of two
            // circles around (30, 32), each 4 pixels thick.
            for (int y = 0; y < p.height(); ++y)
                for (int x = 36; x < p.width(); ++x) {
                    const float r = std::hypot(x + 0.5f - 30.0f, y + 0.5f - 32.0f);
                    const float wave = std::min(std::abs(r - 14.0f), std::abs(r - 23.0f)) - 2.0f;
                    p.Blend(x, y, 1, 1, 1, Cover(wave));
                }
        });
    return sprite;
}

const engine::Sprite& MenuArt::SoundOff() {
    static const engine::Sprite sprite =
        PixelCanvas::Painted(64, 64, "SoundOff", [](PixelCanvas& p) {
            Speaker(p);
            for (int y = 0; y < p.height(); ++y)
                for (int x = 0; x < p.width(); ++x) {
                    const float fx = x + 0.5f - 47.0f, fy = y + 0.5f - 32.0f;
                    const bool near = std::abs(fx) < 10.0f && std::abs(fy) < 10.0f;
                    // The factor 0.7071 turns the coordinate difference into the true distance
                    // from a diagonal, so the strokes are about 4.4 pixels thick; near trims them
                    // to a 20-pixel square that starts at x = 37, clear of the cone.
                    const float cross =
                        std::min(std::abs(fx - fy), std::abs(fx + fy)) * 0.7071f - 2.2f;
                    if (near) p.Blend(x, y, 1.0f, 0.32f, 0.26f, Cover(cross));
                }
        });
    return sprite;
}

}  // namespace content
