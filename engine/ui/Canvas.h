// Canvas: the root of a screen-space UI. Its rectangle is the whole screen; with
// ScaleWithScreenSize the layout is written for a reference resolution and scaled to
// the real screen, matching width, height or a mix (logarithmic blend), or expanded so
// the whole reference area fits.
#pragma once

#include "engine/base/Rect.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    // How ScaleWithScreenSize follows a screen of another shape than the reference.
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    // --- Editor fields --------------------------------------------------------
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{800.0f, 600.0f};
    // Expand takes the smaller of the width and height ratios, so the whole reference
    // area stays on screen whatever its shape (a narrow window shows all of a layout
    // made for a wide one, with room to spare); MatchWidthOrHeight blends them:
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height, 0.5 a geometric blend of both.
    float matchWidthOrHeight = 0.0f;
    // Used as is with ConstantPixelSize.
    float constantScaleFactor = 1.0f;
    // Higher draws on top and receives pointer events first.
    int sortOrder = 0;
    // Drawn over the immediate-mode GUI's front layer too (a panel that must cover the
    // GUI's crosshair and score), and before every canvas without it; the GUI's top
    // layer (GUI::kTopDepth: the ad pages) still lies over it.
    bool overGui = false;

    // Screen pixels per canvas unit for the current Screen size.
    float scaleFactor() const;
    // The canvas area in canvas units (origin bottom-left).
    Rect canvasRect() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
