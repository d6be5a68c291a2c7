// HudStyle: the look every HUD element shares (colours, text sizes, the GUI skin),
// chosen to read on bright grass, on sky and on the scope's black mask alike.
#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/gui/GUIStyle.h"

namespace content {

struct HudStyle {
    // Canvas units of the 1280 x 720 reference layout. Only two text sizes, so all
    // HUD text draws from two glyph atlases.
    static constexpr int kSmallText = 22;
    static constexpr int kLargeText = 34;
    static constexpr float kOutline = 1.5f;

    static engine::Color Panel() { return {0.06f, 0.08f, 0.09f, 0.62f}; }
    static engine::Color Button() { return {0.10f, 0.13f, 0.15f, 0.72f}; }
    static engine::Color Accent() { return {0.86f, 0.42f, 0.12f, 0.9f}; }
    static engine::Color Go() { return {0.22f, 0.58f, 0.30f, 0.92f}; }
    static engine::Color Dim() { return {0.0f, 0.0f, 0.0f, 0.55f}; }
    // A panel's card is solid: nothing of the hunt shows through it.
    static engine::Color Card() { return {0.07f, 0.09f, 0.10f, 1.0f}; }
    static engine::Color Damage() { return {0.75f, 0.02f, 0.02f, 0.38f}; }
    static engine::Color Text() { return engine::Color::White(); }
    static engine::Color TextOutline() { return {0.0f, 0.0f, 0.0f, 0.85f}; }

    // The immediate-mode GUI's skin: a light rim around every label, so the score's
    // black digits stay readable on the mask.
    static std::shared_ptr<const engine::GUISkin> GuiSkin();
};

}  // namespace content
