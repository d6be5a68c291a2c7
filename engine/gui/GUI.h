// GUI: the immediate-mode GUI used inside OnGUI. Every call records a draw command
// into this pass's DrawList2D (see GuiSubsystem); nothing is drawn at once.
//
// Rectangles are pixels with the origin at the TOP-LEFT of the screen and y growing
// downwards (x, y of engine::Rect is the top-left corner here). Input positions are
// bottom-left; GUI::Button converts them itself.
#pragma once

#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Sprite.h"
#include "engine/draw2d/DrawList2D.h"
#include "engine/gui/GUIStyle.h"

namespace engine {

class GUI {
public:
    // Tint of everything drawn after it is set; white again at the start of each pass.
    static inline Color color = Color::White();
    // The skin whose styles the style-less calls use; null means the default skin.
    // Reset to null at the start of each pass. Not owned: keep it alive meanwhile.
    static inline const GUISkin* skin = nullptr;
    static const GUISkin& currentSkin();
    // Layering: what is drawn at a higher depth lies below what is drawn at a lower
    // one (call order within a depth). Depths above 0 are the backdrop, drawn even
    // beneath the retained UI (a scope's mask under the HUD); 0 and below lie over
    // the UI. 0 again at each pass start; a component that changes it sets it back.
    // Depths at or below kTopDepth are the top layer: over every canvas, even those
    // drawn over the GUI (Canvas::overGui); the ad pages and banners live there.
    static inline int depth = 0;
    static constexpr int kTopDepth = DrawCommand2D::kTopDepth;

    static void Label(const Rect& rect, std::string_view text);
    static void Label(const Rect& rect, std::string_view text, const GUIStyle& style);
    static void DrawTexture(const Rect& rect, const TextureRef& texture,
                            ScaleMode mode = ScaleMode::StretchToFill, bool alphaBlend = true);
    static void Box(const Rect& rect, std::string_view text = {});
    static void Box(const Rect& rect, std::string_view text, const GUIStyle& style);
    // Draws a button; true in the frame a press inside it is released inside it.
    static bool Button(const Rect& rect, std::string_view text);
    static bool Button(const Rect& rect, std::string_view text, const GUIStyle& style);
};

}  // namespace engine
