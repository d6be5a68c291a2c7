// Overlay: the 2D layer drawn over every camera (UI canvas, immediate-mode GUI,
// text). Triangles in screen pixels (origin lower-left, y up), grouped into runs
// that share a texture; each run is one draw. Cleared and refilled every frame.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/TextAnchor.h"
#include "engine/math/Math.h"
#include "engine/render/resources/Texture.h"

namespace engine {

struct OverlayVertex {
    Vector2 position{0.0f};  // pixels
    Vector2 uv{0.0f};
    uint32_t rgba = 0xFFFFFFFFu;
};

struct OverlayRun {
    std::shared_ptr<const Texture> texture;  // null: plain colour
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

class Overlay {
public:
    void Clear();

    // A filled rectangle.
    void AddRect(const Rect& pixels, const Color& color);
    // A texture stretched over the rectangle; uv selects part of it (0..1).
    void AddImage(const Rect& pixels, const std::shared_ptr<const Texture>& texture,
                  const Color& tint = Color::White(), const Rect& uv = {0.0f, 0.0f, 1.0f, 1.0f});
    // Arbitrary triangles (three vertices each), e.g. a radial fill.
    void AddTriangles(const OverlayVertex* vertices, size_t count,
                      const std::shared_ptr<const Texture>& texture);
    // Text in DejaVu Sans at `size` pixels, placed inside `box` by `anchor`.
    // Lines break at '\n' only. Returns the size of the laid-out text in pixels.
    Vector2 AddText(std::string_view utf8, const Rect& box, float size, const Color& color,
                    TextAnchor anchor = TextAnchor::UpperLeft);

    // Appends another overlay's triangles after these (drawn on top).
    void Append(const Overlay& other);
    // Appends a copy of the last `count` vertices moved by `offset` pixels and in
    // `rgba` (outlines and shadows of text laid out once).
    void RepeatLast(size_t count, const Vector2& offset, uint32_t rgba);

    const std::vector<OverlayVertex>& vertices() const { return vertices_; }
    const std::vector<OverlayRun>& runs() const { return runs_; }
    bool empty() const { return vertices_.empty(); }

private:
    void Quad(const Rect& r, const Rect& uv, uint32_t rgba,
              const std::shared_ptr<const Texture>& texture);
    OverlayRun& RunFor(const std::shared_ptr<const Texture>& texture);

    std::vector<OverlayVertex> vertices_;
    std::vector<OverlayRun> runs_;
};

}  // namespace engine
