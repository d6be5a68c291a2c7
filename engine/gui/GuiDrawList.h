// GuiDrawList: the draw commands one OnGUI pass recorded, in call order, for the
// renderer (drawn after the scene and the UI) and for tests. Rectangles are GUI
// pixels: origin TOP-LEFT, y down. Rebuilt every pass into the same storage.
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

enum class ScaleMode : uint8_t { StretchToFill, ScaleAndCrop, ScaleToFit };

struct GuiDrawCommand {
    enum class Kind : uint8_t { Label, Texture, Box, Button };
    Kind kind = Kind::Label;
    Rect rect;  // x, y is the top-left corner, GUI pixels
    // Labels, boxes, buttons: text colour (style colour x GUI::color).
    // Textures: the tint (GUI::color).
    Color color;
    // Boxes and buttons: the panel tint (GUI::color) and optional background.
    Color backgroundColor;
    TextureRef texture;
    ScaleMode scaleMode = ScaleMode::StretchToFill;
    bool alphaBlend = true;
    uint32_t textOffset = 0;
    uint32_t textLength = 0;
    int fontSize = 0;  // 0: the renderer's default
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    Color outlineColor;
    float outlineWidth = 0.0f;  // pixels; 0 none
    int depth = 0;              // GUI::depth when recorded
};

class GuiDrawList {
public:
    const std::vector<GuiDrawCommand>& commands() const { return commands_; }
    std::string_view TextOf(const GuiDrawCommand& c) const {
        return std::string_view(text_).substr(c.textOffset, c.textLength);
    }
    bool empty() const { return commands_.empty(); }

    void Clear() {
        commands_.clear();
        text_.clear();
    }
    GuiDrawCommand& Add(std::string_view text) {
        GuiDrawCommand& c = commands_.emplace_back();
        c.textOffset = static_cast<uint32_t>(text_.size());
        c.textLength = static_cast<uint32_t>(text.size());
        text_.append(text);
        return c;
    }

private:
    std::vector<GuiDrawCommand> commands_;
    std::string text_;
};

}  // namespace engine
