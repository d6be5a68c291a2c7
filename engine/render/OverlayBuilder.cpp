/*
 * Turns the UI's draw commands into overlay text, images, rectangles and triangles, in list order.
 * AddUi picks one form per command: best-fit text first goes through BestFitSize, which measures
 * it with the default font, and a partly filled radial goes to AddRadial, which builds a fan of
 * triangles about the centre.
 */
#include "engine/render/OverlayBuilder.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/render/Font.h"
#include "engine/render/Overlay.h"
#include "engine/ui/UIDrawList.h"

namespace engine {
namespace {

// A pie of `fill` (0..1) of the rectangle, starting at the middle of one edge
// (0 bottom, 1 right, 2 top, 3 left) and sweeping about the centre.
void AddRadial(const UIDrawCommand& c, Overlay& overlay) {
    const float fill = std::clamp(c.radialFill, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    constexpr int kSteps = 48;
    // A full turn is 48 slices and a part gets its share, rounded up: a fill of 0.25 gives 12
    // slices of 7.5 degrees, and a tiny one still gives one.
    const int steps = std::max(1, static_cast<int>(std::ceil(fill * kSteps)));
    // Angles run anticlockwise from the right with y up, so origin 0 starts at -90 degrees, the
    // bottom, and origin 2 at 90, the top.
    const float start = (-90.0f + 90.0f * static_cast<float>(c.radialOrigin % 4)) * math::kDeg2Rad;
    const float sweep = (c.radialClockwise ? -1.0f : 1.0f) * fill * 2.0f * math::kPi;
    const Vector2 centre(c.rect.x + c.rect.width * 0.5f, c.rect.y + c.rect.height * 0.5f);
    const Vector2 half(c.rect.width * 0.5f, c.rect.height * 0.5f);
    const uint32_t rgba = c.color.ToRGBA8();
    auto vertex = [&](float angle) {
        // Project the direction onto the rectangle's border so the pie fills corners.
        Vector2 d(std::cos(angle), std::sin(angle));
        // Scales the longer component to 1: at 45 degrees (0.71, 0.71) becomes (1, 1), the corner.
        // The divisor cannot be zero, as a unit vector's longer component is at least 0.7.
        const float k = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
        d *= k;
        const Vector2 p = centre + d * half;
        // Maps -1..1 to 0..1 across the picture, so a changing fill uncovers it without stretching
        // it.
        const Vector2 t = (d + Vector2(1.0f)) * 0.5f;
        return OverlayVertex{p, {c.uv.x + t.x * c.uv.width, c.uv.y + t.y * c.uv.height}, rgba};
    };
    const OverlayVertex mid{
        centre, {c.uv.x + c.uv.width * 0.5f, c.uv.y + c.uv.height * 0.5f}, rgba};
    OverlayVertex tri[3];
    for (int i = 0; i < steps; ++i) {
        const float a0 = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
        tri[0] = mid;
        tri[1] = vertex(a0);
        tri[2] = vertex(a1);
        overlay.AddTriangles(tri, 3, c.texture.texture);
    }
}

}  // namespace

float OverlayBuilder::BestFitSize(const char* text, size_t length, float boxWidth, float boxHeight,
                                  float minSize, float maxSize) {
    Font* font = Font::Default();
    const int lo = std::max(1, static_cast<int>(std::floor(minSize)));
    const int hi = std::max(lo, static_cast<int>(std::floor(maxSize)));
    if (!font) return static_cast<float>(lo);
    const std::string_view s(text, length);
    // Goes from the largest size down and takes the first that fits both ways. The smallest is
    // returned unmeasured, so text may still overflow the box there. A size not used before costs
    // a new atlas.
    for (int size = hi; size > lo; --size) {
        const Vector2 m = font->Measure(s, static_cast<float>(size));
        if (m.x <= boxWidth && m.y <= boxHeight) return static_cast<float>(size);
    }
    return static_cast<float>(lo);
}

void OverlayBuilder::AddUi(const UIDrawList& list, Overlay& overlay) {
    for (const UIDrawCommand& c : list.commands()) {
        if (c.kind == UIDrawCommand::Kind::Text) {
            const std::string_view text = list.TextOf(c);
            const float size = c.bestFit ? BestFitSize(text.data(), text.size(), c.rect.width,
                                                       c.rect.height, c.minFontSize, c.maxFontSize)
                                         : c.fontSize;
            overlay.AddText(text, c.rect, size, c.color, c.alignment);
        } else if (c.radial && c.radialFill < 1.0f) {
            // A radial at full fill does not come here; it is drawn below as a plain image or
            // rectangle.
            AddRadial(c, overlay);
        } else if (c.texture) {
            overlay.AddImage(c.rect, c.texture.texture, c.color, c.uv);
        } else {
            overlay.AddRect(c.rect, c.color);
        }
    }
}

}  // namespace engine
