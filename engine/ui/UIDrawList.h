// UIDrawList: what the retained UI wants drawn this frame, in back-to-front order
// (canvases under the GUI, then those over it, each by sortOrder, then hierarchy order), for the
// renderer. Rectangles are screen pixels, origin bottom-left. Rebuilt every frame into the same
// storage.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Sprite.h"
#include "engine/base/TextAnchor.h"
#include "engine/ui/Image.h"

namespace engine {

struct UIDrawCommand {
    enum class Kind : uint8_t { Image, Text };
    Kind kind = Kind::Image;
    Rect rect;    // screen pixels, bottom-left origin (already cut for linear fills)
    Color color;  // final colour (element colour x control tint)
    int canvasSortOrder = 0;
    bool overGui = false;  // the canvas is drawn over the GUI's front layer

    // Image: texture (may be empty: a plain rectangle) and the part of it to show.
    TextureRef texture;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    // Horizontal and vertical fills are applied to rect and uv already; only a
    // radial fill is left to the renderer (radialFill < 1 means draw a pie of it).
    bool radial = false;
    float radialFill = 1.0f;
    int radialOrigin = 0;  // 0 bottom, 1 right, 2 top, 3 left
    bool radialClockwise = true;

    // Text: the run is in the list's text storage (UIDrawList::TextOf).
    uint32_t textOffset = 0;
    uint32_t textLength = 0;
    float fontSize = 14.0f;  // screen pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bestFit = false;
    float minFontSize = 10.0f, maxFontSize = 40.0f;  // screen pixels
    Color outlineColor;
    float outlineWidth = 0.0f;  // screen pixels; 0 none
};

class UIDrawList {
public:
    const std::vector<UIDrawCommand>& commands() const { return commands_; }
    std::string_view TextOf(const UIDrawCommand& c) const {
        return std::string_view(text_).substr(c.textOffset, c.textLength);
    }
    bool empty() const { return commands_.empty(); }

    // --- Building (UISystem) ---
    void Clear() {
        commands_.clear();
        text_.clear();
    }
    UIDrawCommand& Add() { return commands_.emplace_back(); }
    void SetText(UIDrawCommand& c, std::string_view s) {
        c.textOffset = static_cast<uint32_t>(text_.size());
        c.textLength = static_cast<uint32_t>(s.size());
        text_.append(s);
    }

private:
    std::vector<UIDrawCommand> commands_;
    std::string text_;
};

}  // namespace engine
