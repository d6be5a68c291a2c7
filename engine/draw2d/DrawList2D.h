// DrawList2D: what the retained UI or the immediate-mode GUI wants drawn in 2-D this
// frame, in the order it is to be drawn, for the renderer (and for tests). The UI and
// the GUI fill one each and know nothing of the renderer; the renderer reads both and
// knows nothing of them. Rebuilt every frame into the same storage.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Sprite.h"
#include "engine/base/TextAnchor.h"

namespace engine {

// How a GUI texture fills its rectangle.
enum class ScaleMode : uint8_t { StretchToFill, ScaleAndCrop, ScaleToFit };

struct DrawCommand2D {
    // Image: a textured (or plain) rectangle. Text: a run of text. Box, Button: the
    // GUI's panels, a background with a text.
    enum class Kind : uint8_t { Image, Text, Box, Button };
    Kind kind = Kind::Image;
    Rect rect;              // pixels, in the list's origin (already cut for the UI's linear fills)
    Color color;            // final colour: the element's times its tint; text colour for texts
    Color backgroundColor;  // Box and Button: the panel tint
    TextureRef texture;     // may be empty: a plain rectangle of `color`
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};

    // The UI's canvas: its sort order and whether it lies over the GUI's front layer.
    int canvasSortOrder = 0;
    bool overGui = false;
    // A radial fill is left to the renderer (radialFill < 1 draws a pie of it).
    bool radial = false;
    float radialFill = 1.0f;
    int radialOrigin = 0;  // 0 bottom, 1 right, 2 top, 3 left
    bool radialClockwise = true;

    // The GUI's: how a texture fills the rectangle, blending, and GUI::depth when recorded.
    ScaleMode scaleMode = ScaleMode::StretchToFill;
    bool alphaBlend = true;
    int depth = 0;
    // GUI depths at or below this are the top layer, drawn over every canvas, even
    // those over the GUI (GUI::kTopDepth).
    static constexpr int kTopDepth = -1000;

    // Text: the run is in the list's text storage (DrawList2D::TextOf).
    uint32_t textOffset = 0;
    uint32_t textLength = 0;
    float fontSize = 0.0f;  // pixels; 0: the renderer's default
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    bool bestFit = false;
    float minFontSize = 10.0f, maxFontSize = 40.0f;  // pixels, for best fit
    Color outlineColor;
    float outlineWidth = 0.0f;  // pixels; 0 none
};

class DrawList2D {
public:
    // Which way the rectangles' y runs: up from the lower-left corner (screen pixels,
    // the UI's) or down from the upper-left (GUI pixels).
    enum class Origin : uint8_t { BottomLeft, TopLeft };

    explicit DrawList2D(Origin origin) : origin_(origin) {}
    Origin origin() const { return origin_; }

    const std::vector<DrawCommand2D>& commands() const { return commands_; }
    std::string_view TextOf(const DrawCommand2D& c) const {
        return std::string_view(text_).substr(c.textOffset, c.textLength);
    }
    bool empty() const { return commands_.empty(); }

    // --- Building ---
    void Clear() {
        commands_.clear();
        text_.clear();
    }
    DrawCommand2D& Add() { return commands_.emplace_back(); }
    // A command holding `text`.
    DrawCommand2D& Add(std::string_view text) {
        DrawCommand2D& c = commands_.emplace_back();
        SetText(c, text);
        return c;
    }
    void SetText(DrawCommand2D& c, std::string_view s) {
        c.textOffset = static_cast<uint32_t>(text_.size());
        c.textLength = static_cast<uint32_t>(s.size());
        text_.append(s);
    }

private:
    Origin origin_;
    std::vector<DrawCommand2D> commands_;
    std::string text_;
};

}  // namespace engine
