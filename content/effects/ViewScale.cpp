/*
 * Finds the camera that draws the view and turns its field of view and a point's distance into
 * metres per screen pixel.
 */
#include "content/effects/ViewScale.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"

namespace content {

const engine::Camera* ViewScale::DrawingView() {
    if (const engine::Camera* eye = engine::Camera::main()) return eye;
    for (const engine::Camera* c : engine::Camera::allCameras())
        if (c->clearFlags == engine::CameraClearFlags::Sky) return c;
    return nullptr;
}

float ViewScale::PixelAt(const engine::Vector3& point) {
    const engine::Camera* view = DrawingView();
    if (!view) return 0.0f;
    const float distance = engine::math::Distance(point, view->transform().position());
    const float halfHeight = distance * std::tan(view->fieldOfView * 0.5f * engine::math::kDeg2Rad);
    // For a 60 degree view 1080 pixels high, a point 100 m away gives 2 * 57.7 / 1080, about 0.107
    // m per pixel.
    return 2.0f * halfHeight / static_cast<float>(std::max(engine::Screen::height(), 1));
}

}  // namespace content
