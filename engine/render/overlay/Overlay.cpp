/*
 * Gathers 2D shapes and text into one vertex list, cut into runs of neighbouring vertices that
 * share a texture. Shapes find their run through RunFor, append their vertices and raise that
 * run's count, so the runs cover the list in call order without gaps. Positions have y growing
 * upward.
 */
#include "engine/render/overlay/Overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/render/resources/Font.h"

namespace engine {

void Overlay::Clear() {
    vertices_.clear();
    runs_.clear();
}

// Going through AddTriangles gives each run a new first vertex: after 12 vertices here, a run that
// began at 0 begins at 12, or extends the last run if the texture is the same.
void Overlay::Append(const Overlay& other) {
    for (const OverlayRun& run : other.runs_)
        AddTriangles(other.vertices_.data() + run.firstVertex, run.vertexCount, run.texture);
}

// `count` should be whole triangles, as the copies continue the run's corner sequence. They keep
// their texture coordinates and follow the originals in the list.
void Overlay::RepeatLast(size_t count, const Vector2& offset, uint32_t rgba) {
    if (count == 0 || count > vertices_.size() || runs_.empty()) return;
    // Only within the last run: copies of vertices of another texture would draw
    // with the wrong one.
    count = std::min(count, static_cast<size_t>(runs_.back().vertexCount));
    // With 12 vertices in earlier runs and 6 in the last, a count of 12 is cut to 6 and vertices
    // 12 to 17 are copied to 18 to 23.
    const size_t first = vertices_.size() - count;
    vertices_.reserve(vertices_.size() + count);
    for (size_t i = 0; i < count; ++i) {
        OverlayVertex v = vertices_[first + i];
        v.position += offset;
        v.rgba = rgba;
        vertices_.push_back(v);
    }
    runs_.back().vertexCount += static_cast<uint32_t>(count);
}

// Call before appending, since a new run starts at the list's present end. Only the last run is
// compared, so textures A, B, A make three runs and keep their order.
OverlayRun& Overlay::RunFor(const std::shared_ptr<const Texture>& texture) {
    if (runs_.empty() || runs_.back().texture != texture) {
        OverlayRun run;
        run.texture = texture;
        run.firstVertex = static_cast<uint32_t>(vertices_.size());
        runs_.push_back(std::move(run));
    }
    return runs_.back();
}

void Overlay::Quad(const Rect& r, const Rect& uv, uint32_t rgba,
                   const std::shared_ptr<const Texture>& texture) {
    OverlayRun& run = RunFor(texture);
    const OverlayVertex a{{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, rgba};
    const OverlayVertex b{{r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, rgba};
    const OverlayVertex c{{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, rgba};
    const OverlayVertex d{{r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, rgba};
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    run.vertexCount += 6;
}

void Overlay::AddRect(const Rect& pixels, const Color& color) {
    if (color.a <= 0.0f || pixels.width <= 0.0f || pixels.height <= 0.0f) return;
    Quad(pixels, {0, 0, 1, 1}, color.ToRGBA8(), nullptr);
}

void Overlay::AddImage(const Rect& pixels, const std::shared_ptr<const Texture>& texture,
                       const Color& tint, const Rect& uv) {
    if (tint.a <= 0.0f || pixels.width <= 0.0f || pixels.height <= 0.0f) return;
    Quad(pixels, uv, tint.ToRGBA8(), texture);
}

void Overlay::AddTriangles(const OverlayVertex* vertices, size_t count,
                           const std::shared_ptr<const Texture>& texture) {
    // Eight vertices become six: a stray corner would shift every later triangle in the run.
    count -= count % 3;
    if (!vertices || count == 0) return;
    OverlayRun& run = RunFor(texture);
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    run.vertexCount += static_cast<uint32_t>(count);
}

Vector2 Overlay::AddText(std::string_view text, const Rect& box, float size, const Color& color,
                         TextAnchor anchor) {
    Font* font = Font::Default();
    if (!font || text.empty() || size <= 0.0f) return Vector2(0.0f);
    Font::Atlas& atlas = font->AtlasFor(size);
    const Vector2 extent = font->Measure(text, size);
    // Anchors count along rows: 7 gives column 1 and row 2, lower centre.
    const int column = static_cast<int>(anchor) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(anchor) / 3;     // 0 upper, 1 middle, 2 lower

    float top = box.yMax();
    // A box from 100 to 150 with text 20 high gives a top of 135, leaving 15 above and below.
    if (row == 1) top = box.y + (box.height + extent.y) * 0.5f;
    if (row == 2) top = box.y + extent.y;
    const uint32_t rgba = color.ToRGBA8();

    size_t lineStart = 0;
    float baseline = std::round(top - atlas.ascent);
    // The equality lets a trailing newline yield one last empty line; after it lineStart is size +
    // 1 and the loop ends.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        // Measured line by line, so each is centred or right-aligned by itself.
        const float width = font->Measure(line, size).x;
        float pen = box.x;
        if (column == 1) pen = box.x + (box.width - width) * 0.5f;
        if (column == 2) pen = box.xMax() - width;
        pen = std::round(pen);
        for (size_t i = 0; i < line.size();) {
            // NextCodepoint moves `i` on, the loop's only step; a character without a glyph takes
            // no width.
            const Font::Glyph* g = atlas.Find(Font::NextCodepoint(line, i));
            if (!g) continue;
            if (g->x1 > g->x0 && g->y1 > g->y0)
                Quad({pen + g->x0, baseline + g->y0, g->x1 - g->x0, g->y1 - g->y0},
                     {g->u0, g->v0, g->u1 - g->u0, g->v1 - g->v0}, rgba, atlas.texture());
            // Glyphs without area, such as a space, add no quad but still move the pen.
            pen += g->advance;
        }
        baseline -= atlas.lineHeight;
        lineStart = lineEnd + 1;
    }
    return extent;
}

}  // namespace engine
