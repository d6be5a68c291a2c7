/*
 * Turns the commands of a DrawList2D into overlay triangles. AddGui works through one band of
 * depths, deepest first, and flips each rectangle to y up before using it; AddUi takes rectangles
 * as they are, in list order. Both send text through AddOutlinedText. Later triangles cover
 * earlier ones, so the order of calls into the Overlay is the stacking order.
 */
#include "engine/render/overlay/OverlayBuilder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "engine/draw2d/DrawList2D.h"
#include "engine/render/overlay/Overlay.h"
#include "engine/render/resources/Font.h"
#include "engine/render/resources/Texture.h"

namespace engine {
namespace {

// A pie of `fill` (0..1) of the rectangle, starting at the middle of one edge
// (0 bottom, 1 right, 2 top, 3 left) and sweeping about the centre.
void AddRadial(const DrawCommand2D& c, Overlay& overlay) {
    const float fill = std::clamp(c.radialFill, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    constexpr int kSteps = 48;
    // A quarter pie gets 0.25 * 48 = 12 triangles of 7.5 degrees each; a sliver of 0.01 rounds up
    // to one.
    const int steps = std::max(1, static_cast<int>(std::ceil(fill * kSteps)));
    // With y up, origin 0 gives -90 degrees, 1 gives 0, 2 gives 90 and 3 gives 180.
    const float start = (-90.0f + 90.0f * static_cast<float>(c.radialOrigin % 4)) * math::kDeg2Rad;
    const float sweep = (c.radialClockwise ? -1.0f : 1.0f) * fill * 2.0f * math::kPi;
    const Vector2 centre(c.rect.x + c.rect.width * 0.5f, c.rect.y + c.rect.height * 0.5f);
    const Vector2 half(c.rect.width * 0.5f, c.rect.height * 0.5f);
    const uint32_t rgba = c.color.ToRGBA8();
    auto vertex = [&](float angle) {
        // Project the direction onto the rectangle's border so the pie fills corners.
        Vector2 d(std::cos(angle), std::sin(angle));
        // The larger of |cos| and |sin| is at least about 0.707, so this cannot divide by zero. At
        // 45 degrees (0.707, 0.707) turns into (1, 1), a corner.
        const float k = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
        d *= k;
        const Vector2 p = centre + d * half;
        const Vector2 t = (d + Vector2(1.0f)) * 0.5f;
        return OverlayVertex{p, {c.uv.x + t.x * c.uv.width, c.uv.y + t.y * c.uv.height}, rgba};
    };
    const OverlayVertex mid{
        centre, {c.uv.x + c.uv.width * 0.5f, c.uv.y + c.uv.height * 0.5f}, rgba};
    OverlayVertex tri[3];
    for (int i = 0; i < steps; ++i) {
        // Both ends come from the index, not from a running sum, so one triangle's a1 is exactly
        // the next one's a0 and no gap opens between them.
        const float a0 = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
        tri[0] = mid;
        tri[1] = vertex(a0);
        tri[2] = vertex(a1);
        overlay.AddTriangles(tri, 3, c.texture.texture);
    }
}

// Breaks text at spaces so that no line is wider than `width` (a single long
// word stays whole). `out` is reused.
void WrapWords(std::string_view text, float size, float width, std::string& out) {
    out.clear();
    Font* font = Font::Default();
    if (!font) return;
    size_t lineStart = 0;
    size_t i = 0;
    while (i <= text.size()) {
        size_t end = text.find_first_of(" \n", i);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(i, end - i);
        // A view into `out`, stale once `out` grows, so both tests below read it before anything
        // is appended.
        const std::string_view candidate = std::string_view(out).substr(lineStart);
        std::string trial(candidate);
        if (!trial.empty()) trial += ' ';
        trial += word;
        // If "aa bb" fits and "aa bb cc" does not, cc starts a new line. A word on an empty line
        // skips the test, which is how an overlong one stays whole.
        if (!candidate.empty() && font->Measure(trial, size).x > width) {
            out += '\n';
            lineStart = out.size();
        } else if (!candidate.empty()) {
            out += ' ';
        }
        out += word;
        if (end < text.size() && text[end] == '\n') {
            out += '\n';
            lineStart = out.size();
        }
        i = end + 1;
    }
}

// The result's y is the bottom edge: on a 600 pixel screen a box at y 10, 20 high, comes out at y
// 570.
Rect Flip(const Rect& r, float screenHeight) {
    return {r.x, screenHeight - r.y - r.height, r.width, r.height};
}

// Four diagonal copies in the outline colour under the text: a rim that reads on
// light and dark ground alike, for half the glyphs a full ring would cost. The text
// is laid out once and its glyphs copied.
void AddOutlinedText(std::string_view text, const Rect& box, float size, const Color& color,
                     TextAnchor anchor, const Color& outline, float width, Overlay& overlay) {
    if (width <= 0.0f || outline.a <= 0.0f) {
        overlay.AddText(text, box, size, color, anchor);
        return;
    }
    const size_t before = overlay.vertices().size();
    overlay.AddText(text, {box.x - width, box.y - width, box.width, box.height}, size, outline,
                    anchor);
    const size_t count = overlay.vertices().size() - before;
    const uint32_t rim = outline.ToRGBA8();
    // Each call copies the copy before it, so offsets are relative to that one. With width 2 the
    // rim lands at (-2, -2), (2, -2), (-2, 2) and (2, 2); the last step returns to (0, 0) and must
    // stay last, so the text lies on top.
    overlay.RepeatLast(count, {2.0f * width, 0.0f}, rim);
    overlay.RepeatLast(count, {-2.0f * width, 2.0f * width}, rim);
    overlay.RepeatLast(count, {2.0f * width, 0.0f}, rim);
    overlay.RepeatLast(count, {-width, -width}, color.ToRGBA8());
}

// An image ends the command; a box or button adds its background first and then goes on to its
// text. `wrapped` is scratch space that successive commands refill.
void AddGuiCommand(const DrawList2D& list, const DrawCommand2D& c, float screenHeight,
                   std::string& wrapped, Overlay& overlay) {
    const Rect r = Flip(c.rect, screenHeight);
    if (c.kind == DrawCommand2D::Kind::Image) {
        const Texture* t = c.texture.texture.get();
        // Also keeps the aspect divisions below from dividing by zero.
        if (!t || t->width() <= 0 || t->height() <= 0 || r.width <= 0 || r.height <= 0) return;
        const float texAspect = static_cast<float>(t->width()) / static_cast<float>(t->height());
        const float boxAspect = r.width / r.height;
        Rect dst = r, uv{0, 0, 1, 1};
        if (c.scaleMode == ScaleMode::ScaleToFit) {
            // Letterbox: the whole picture, centred, aspect kept.
            if (texAspect > boxAspect) {
                // A 200 x 100 picture in a 100 x 100 box gets height 100 / 2 = 50 and moves up by
                // 25.
                dst.height = r.width / texAspect;
                dst.y = r.y + (r.height - dst.height) * 0.5f;
            } else {
                dst.width = r.height * texAspect;
                dst.x = r.x + (r.width - dst.width) * 0.5f;
            }
        } else if (c.scaleMode == ScaleMode::ScaleAndCrop) {
            // Fill the box, cutting the picture's overhang evenly.
            if (texAspect > boxAspect) {
                // The same picture cropped: uv.width = 1 / 2 = 0.5 and uv.x = 0.25, so its middle
                // half fills the box.
                uv.width = boxAspect / texAspect;
                uv.x = (1.0f - uv.width) * 0.5f;
            } else {
                uv.height = texAspect / boxAspect;
                uv.y = (1.0f - uv.height) * 0.5f;
            }
        }
        overlay.AddImage(dst, c.texture.texture, c.color, uv);
        return;
    }
    if (c.kind == DrawCommand2D::Kind::Box || c.kind == DrawCommand2D::Kind::Button) {
        if (c.texture)
            overlay.AddImage(r, c.texture.texture, c.backgroundColor);
        else
            overlay.AddRect(r, c.backgroundColor);
    }
    std::string_view text = list.TextOf(c);
    if (text.empty()) return;
    const float size =
        c.fontSize > 0 ? static_cast<float>(c.fontSize) : OverlayBuilder::kDefaultGuiFontSize;
    if (c.wordWrap) {
        WrapWords(text, size, r.width, wrapped);
        // `text` now points into `wrapped`, which must stay unchanged until the text has been
        // added.
        text = wrapped;
    }
    AddOutlinedText(text, r, size, c.color, c.alignment, c.outlineColor, c.outlineWidth, overlay);
}

// Next lower depth than `below` that some command uses; false when there is none.
bool NextDepth(const DrawList2D& list, long long below, int& depth) {
    bool found = false;
    for (const DrawCommand2D& c : list.commands())
        if (c.depth < below && (!found || c.depth > depth)) {
            depth = c.depth;
            found = true;
        }
    return found;
}

}  // namespace

void OverlayBuilder::AddGui(const DrawList2D& list, float screenHeight, Overlay& overlay,
                            GuiLayer layer) {
    std::string wrapped;
    // Deepest first; a pass that never sets GUI::depth is one round in call order.
    // The layer is a band of depths: (0, max], (kTopDepth, 0], [min, kTopDepth].
    long long below = static_cast<long long>(INT_MAX) + 1;
    long long lowest = 1;
    if (layer == GuiLayer::Front) {
        below = 1;
        lowest = static_cast<long long>(DrawCommand2D::kTopDepth) + 1;
    } else if (layer == GuiLayer::Top) {
        below = static_cast<long long>(DrawCommand2D::kTopDepth) + 1;
        lowest = static_cast<long long>(INT_MIN);
    }
    // Each round lowers `below` to the depth just drawn, so depths 2, 5, 5 take two rounds: both
    // 5s in list order, then 2. A depth under `lowest` is outside this layer and ends the loop.
    for (int depth = 0; NextDepth(list, below, depth); below = depth) {
        if (depth < lowest) break;
        for (const DrawCommand2D& c : list.commands())
            if (c.depth == depth) AddGuiCommand(list, c, screenHeight, wrapped, overlay);
    }
}

float OverlayBuilder::BestFitSize(const char* text, size_t length, float boxWidth, float boxHeight,
                                  float minSize, float maxSize) {
    Font* font = Font::Default();
    const int lo = std::max(1, static_cast<int>(std::floor(minSize)));
    const int hi = std::max(lo, static_cast<int>(std::floor(maxSize)));
    if (!font) return static_cast<float>(lo);
    const std::string_view s(text, length);
    // Counts down, so the first fit is the largest. With sizes 10 to 40.7 it tries 40 down to 11;
    // 10 is returned unmeasured, even if it overflows the box.
    for (int size = hi; size > lo; --size) {
        const Vector2 m = font->Measure(s, static_cast<float>(size));
        if (m.x <= boxWidth && m.y <= boxHeight) return static_cast<float>(size);
    }
    return static_cast<float>(lo);
}

void OverlayBuilder::AddUi(const DrawList2D& list, Overlay& overlay, UiLayer layer) {
    const bool overGui = layer == UiLayer::OverGui;
    // Depth is not looked at: within a layer, list order decides what lies on top.
    for (const DrawCommand2D& c : list.commands()) {
        if (c.overGui != overGui) continue;
        if (c.kind == DrawCommand2D::Kind::Text) {
            const std::string_view text = list.TextOf(c);
            const float size = c.bestFit ? BestFitSize(text.data(), text.size(), c.rect.width,
                                                       c.rect.height, c.minFontSize, c.maxFontSize)
                                         : c.fontSize;
            AddOutlinedText(text, c.rect, size, c.color, c.alignment, c.outlineColor,
                            c.outlineWidth, overlay);
        } else if (c.radial && c.radialFill < 1.0f) {
            // A pie filled to 1 or more skips this and becomes a plain rectangle below, which
            // saves the 48 triangles.
            AddRadial(c, overlay);
        } else if (c.texture) {
            overlay.AddImage(c.rect, c.texture.texture, c.color, c.uv);
        } else {
            overlay.AddRect(c.rect, c.color);
        }
    }
}

}  // namespace engine
