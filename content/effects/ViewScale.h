// ViewScale: how big things look from the view that draws the shot: the player's own,
// or the bullet camera's while it has taken it. Effects size themselves by it, so a
// bullet or a spray of blood reads through the scope at a few hundred metres and
// does not fill the screen from a few metres.
#pragma once

#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace content {

class ViewScale {
public:
    // The camera on screen: the main one, or the first enabled camera that draws the
    // sky when the main one is off; null when none draws.
    static const engine::Camera* DrawingView();
    // Metres one screen pixel spans at `point` through that view's zoom; 0 without one.
    static float PixelAt(const engine::Vector3& point);
};

}  // namespace content
