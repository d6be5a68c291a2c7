// Crosshair: a crosshair texture centred on the screen, drawn on every GUI pass.
#pragma once

#include "engine/base/Sprite.h"
#include "engine/core/Component.h"

class Crosshair : public engine::Component {
public:
    engine::TextureRef CrosshairImg;

    void OnGUI() override;

    // Draws `texture` at its own pixel size in the middle of the screen, slightly
    // see-through; the gun and the scope overlay draw their crosshair the same way.
    static void DrawCentred(const engine::TextureRef& texture);
};
