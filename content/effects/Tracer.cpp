#include "content/effects/Tracer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"

namespace content {

void Tracer::Start() {
    line_ = GetComponent<engine::LineRenderer>();
    origin_ = transform().position();
}

void Tracer::LateUpdate() {
    if (!line_) return;
    const engine::Transform& t = transform();
    const engine::Vector3 head = t.position();
    const float flown = engine::math::Distance(head, origin_);
    line_->SetPosition(0, head);
    line_->SetPosition(1, head - t.forward() * std::min(length, flown));

    float w = width;
    if (const engine::Camera* view = engine::Camera::main()) {
        // One screen pixel at the bullet's distance, through the view's current zoom.
        const float distance = engine::math::Distance(head, view->transform().position());
        const float halfHeight =
            distance * std::tan(view->fieldOfView * 0.5f * engine::math::kDeg2Rad);
        const float pixel =
            2.0f * halfHeight / static_cast<float>(std::max(engine::Screen::height(), 1));
        w = std::max(w, pixel * minPixels);
    }
    line_->width = w;
    // Off until its points are set: the template's default points would draw a
    // stray line at the world origin for the first frame.
    if (!line_->enabled()) line_->SetEnabled(true);
}

}  // namespace content
