/*
 * Draws the crosshair during the GUI pass, at the texture's own size.
 */
#include "game/weapon/Crosshair.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/gui/GUI.h"

void Crosshair::OnGUI() {
    if (CrosshairImg) DrawCentred(CrosshairImg);
}

void Crosshair::DrawCentred(const engine::TextureRef& texture) {
    const float w = static_cast<float>(texture.width);
    const float h = static_cast<float>(texture.height);
    // A 64 pixel wide texture on a 1920 pixel screen starts at 960 - 32 = 928.
    const float x = static_cast<float>(engine::Screen::width()) * 0.5f - w * 0.5f;
    const float y = static_cast<float>(engine::Screen::height()) * 0.5f - h * 0.5f;
    engine::GUI::color = engine::Color(1.0f, 1.0f, 1.0f, 0.8f);
    engine::GUI::DrawTexture({x, y, w, h}, texture);
    // The colour is shared by GUI drawing; left at 0.8 alpha it would tint later draws.
    engine::GUI::color = engine::Color::White();
}
