// Tracer: the bright streak a bullet draws behind itself, so a shot can be followed
// by eye from the scope or from the bullet camera, with the bullet itself, a small
// bright slug, at its head. The streak never grows longer than the bullet has flown;
// streak and slug grow with distance from the view that draws them (the player's, or
// the bullet camera's while it films) so that a bullet hundreds of metres out still
// shows as a spot of light.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/components/LineRenderer.h"

namespace content {

class Tracer : public engine::Component {
public:
    float length = 1.2f;                   // metres of streak behind the bullet
    float width = 0.012f;                  // metres, close up
    float minPixels = 2.5f;                // the least width on the player's screen, in pixels
    engine::Ref<engine::GameObject> slug;  // the bullet's own look, a child; may be unset
    float slugPixels = 5.0f;               // the least length of the slug on screen

    void Start() override;
    void LateUpdate() override;

    static constexpr float kSlugLength = 0.05f;  // metres, the slug's mesh along its flight

private:
    engine::Ref<engine::LineRenderer> line_;
    engine::Vector3 origin_{0.0f};
};

}  // namespace content
