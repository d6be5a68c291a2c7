#include "content/effects/Tracer.h"

#include <algorithm>
#include <cmath>

#include "content/effects/ViewScale.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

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

    // One screen pixel at the bullet's distance, through the view's current zoom.
    const float pixel = ViewScale::PixelAt(head);
    const float w = std::max(width, pixel * minPixels);
    const float slugScale = std::max(1.0f, pixel * slugPixels / kSlugLength);
    line_->width = w;
    if (slug) {
        slug->transform().SetLocalScale(engine::Vector3(slugScale));
        if (!slug->activeSelf()) slug->SetActive(true);
    }
    // Off until its points are set: the template's default points would draw a
    // stray line at the world origin for the first frame.
    if (!line_->enabled()) line_->SetEnabled(true);
}

}  // namespace content
