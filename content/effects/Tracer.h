// Tracer: the bright streak a bullet draws behind itself, so a shot can be followed
// by eye from the scope or from the bullet camera. It never grows longer than the
// bullet has flown, and it widens with distance from the player's view so that a
// bullet hundreds of metres out still shows as a spot of light.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/components/LineRenderer.h"

namespace content {

class Tracer : public engine::Component {
public:
    float length = 1.2f;     // metres of streak behind the bullet
    float width = 0.012f;    // metres, close up
    float minPixels = 2.5f;  // the least width on the player's screen, in pixels

    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::LineRenderer> line_;
    engine::Vector3 origin_{0.0f};
};

}  // namespace content
