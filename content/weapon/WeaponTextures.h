// WeaponTextures: the crosshair of the unzoomed view and the scope picture of the
// zoomed one, drawn procedurally once and shared.
#pragma once

#include "engine/base/Sprite.h"
#include "engine/render/resources/Texture.h"

namespace content {

class WeaponTextures {
public:
    // A thin cross with an open centre and a dot, 64 x 64 pixels.
    static const engine::TextureRef& Crosshair();
    // The view through the scope: black outside a round lens with a fine reticle,
    // 512 x 512 pixels, meant to be drawn as a square taller than the screen.
    static const engine::TextureRef& Scope();
};

}  // namespace content
