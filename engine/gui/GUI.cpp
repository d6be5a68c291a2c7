/*
 * Turns GUI calls into entries of the pass's draw list. Labels, boxes and buttons go through Text,
 * textures through DrawTexture, and both copy the current GUI::color and GUI::depth into the
 * command, so a later change affects only later calls. Button also asks the GuiSubsystem for a
 * click on its rectangle.
 */
#include "engine/gui/GUI.h"

#include "engine/core/Engine.h"
#include "engine/gui/GuiSubsystem.h"
#include "engine/util/Log.h"

namespace engine {
namespace {
// Null means that the caller must draw nothing: silently when there is no engine, with one warning
// per run outside a pass.
GuiSubsystem* OpenPass() {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    GuiSubsystem& gui = e->Get<GuiSubsystem>();
    if (!gui.inPass()) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warn("GUI: drawn outside an OnGUI pass; the call is ignored. Draw from "
                      "OnGUI, and create the GuiSubsystem at start-up "
                      "(Engine::Get<GuiSubsystem>()) so the first pass is seen");
        }
        return nullptr;
    }
    return &gui;
}

void Text(DrawCommand2D::Kind kind, const Rect& rect, std::string_view text,
          const GUIStyle& style) {
    GuiSubsystem* gui = OpenPass();
    if (!gui) return;
    // The reference lasts only until the next Add, which may reallocate the list.
    DrawCommand2D& c = gui->mutableDrawList().Add(text);
    c.kind = kind;
    c.rect = rect;
    // The text takes the style's colour times the tint, the panel behind it the tint alone.
    c.color = style.normal.textColor * GUI::color;
    c.backgroundColor = GUI::color;
    c.texture = style.normal.background;
    c.fontSize = style.fontSize;
    c.alignment = style.alignment;
    c.wordWrap = style.wordWrap;
    // The outline comes from the current skin even when the caller passes a style of its own.
    c.outlineColor = GUI::currentSkin().outlineColor * GUI::color;
    c.outlineWidth = GUI::currentSkin().outlineWidth;
    c.depth = GUI::depth;
}

const GUISkin kDefaultSkin{};
}  // namespace

const GUISkin& GUI::currentSkin() {
    return skin ? *skin : kDefaultSkin;
}

void GUI::Label(const Rect& rect, std::string_view text) {
    Label(rect, text, currentSkin().label);
}
void GUI::Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
    Text(DrawCommand2D::Kind::Text, rect, text, style);
}

void GUI::DrawTexture(const Rect& rect, const TextureRef& texture, ScaleMode mode,
                      bool alphaBlend) {
    GuiSubsystem* gui = OpenPass();
    if (!gui) return;
    DrawCommand2D& c = gui->mutableDrawList().Add({});
    c.kind = DrawCommand2D::Kind::Image;
    c.rect = rect;
    c.color = GUI::color;
    c.backgroundColor = GUI::color;
    c.texture = texture;
    c.scaleMode = mode;
    c.alphaBlend = alphaBlend;
    c.depth = GUI::depth;
}

void GUI::Box(const Rect& rect, std::string_view text) {
    Box(rect, text, currentSkin().box);
}
void GUI::Box(const Rect& rect, std::string_view text, const GUIStyle& style) {
    Text(DrawCommand2D::Kind::Box, rect, text, style);
}

bool GUI::Button(const Rect& rect, std::string_view text) {
    return Button(rect, text, currentSkin().button);
}
bool GUI::Button(const Rect& rect, std::string_view text, const GUIStyle& style) {
    Text(DrawCommand2D::Kind::Button, rect, text, style);
    // Outside a pass this is null, and the button reports no click.
    GuiSubsystem* gui = OpenPass();
    return gui && gui->Clicked(rect);
}

}  // namespace engine
