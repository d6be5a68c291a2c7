/*
 * Keeps the list of enabled cameras and converts points between the world, the viewport and the
 * screen. Screen conversions go through viewport coordinates and pixelRect(), and both directions
 * use the same field-of-view clamp as the projection, so picking agrees with what is drawn.
 * Nothing is cached: each call reads the current transform, fields and screen size.
 */
#include "engine/render/components/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
std::vector<Camera*>& CameraRegistry() {
    // The pointers do not own their cameras, so a camera has to leave the list before it dies.
    static std::vector<Camera*> cameras;
    return cameras;
}
void Unregister(Camera* c) {
    auto& r = CameraRegistry();
    r.erase(std::remove(r.begin(), r.end(), c), r.end());
}
}  // namespace

void Camera::OnEnable() {
    // Removing first keeps one entry per camera and moves a re-enabled one to the end of the
    // order.
    Unregister(this);
    CameraRegistry().push_back(this);
}
void Camera::OnDisable() {
    Unregister(this);
}
Camera::~Camera() {
    // Covers a camera destroyed without OnDisable, which would otherwise leave a dangling pointer.
    Unregister(this);
}

const std::vector<Camera*>& Camera::allCameras() {
    return CameraRegistry();
}

Camera* Camera::main() {
    for (Camera* c : CameraRegistry())
        if (!c->destroyRequested() && c->CompareTag("MainCamera") &&
            c->gameObject().activeInHierarchy())
            return c;
    return nullptr;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The edges are clamped, not the size, so a rect partly off screen shrinks: x = -0.25 with
    // width 0.5 spans 0 to 0.25, which is 480 of 1920 pixels.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Scale is fixed at one, so a scaled object does not distort the view.
    return glm::inverse(math::TRS(t.position(), t.rotation(), math::kOne));
}

Matrix4 Camera::projectionMatrix() const {
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f) * math::kDeg2Rad;
    // Keeps near above zero and far beyond near; equal planes would divide by zero in the
    // projection.
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n + 1e-3f);
    return glm::perspectiveLH_NO(fov, aspect(), n, f);
}

Vector3 Camera::ViewportDirection(float vx, float vy) const {
    const float tanHalf = std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * 0.5f * math::kDeg2Rad);
    // With a 90 degree view and an aspect of 2, viewport (1, 0.5) gives (2, 0, 1). Because z is 1,
    // multiplying by a depth lands exactly at that depth.
    return {(vx * 2.0f - 1.0f) * tanHalf * aspect(), (vy * 2.0f - 1.0f) * tanHalf, 1.0f};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& pixel) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (pixel.x - r.x) / r.width : 0.0f,
            r.height > 0 ? (pixel.y - r.y) / r.height : 0.0f, pixel.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 d = ViewportDirection(viewport.x, viewport.y);
    const Transform& t = transform();
    const Quaternion rot = t.rotation();
    // The direction is scaled before it is normalised, so the origin lies on the near plane even
    // towards the corners.
    const Vector3 origin = t.position() + rot * (d * std::max(nearClipPlane, 0.0f));
    return {origin, math::Normalize(rot * d)};
}

Ray Camera::ScreenPointToRay(const Vector3& pixel) const {
    return ViewportPointToRay(ScreenToViewportPoint(pixel));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * (ViewportDirection(viewport.x, viewport.y) * viewport.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& pixel) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(pixel));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& t = transform();
    const Vector3 local = math::Inverse(t.rotation()) * (world - t.position());
    const float tanHalf = std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * 0.5f * math::kDeg2Rad);
    // A point level with the camera has no projection; the centre is returned instead of dividing
    // by almost zero.
    if (std::abs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
    // Behind the camera the negative z mirrors x and y, so callers must check the returned z
    // before using them.
    const float x = local.x / (local.z * tanHalf * aspect());
    const float y = local.y / (local.z * tanHalf);
    return {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

float Camera::CullDistance(int layer) const {
    if (layer < 0 || layer > 31) return farClipPlane;
    const float d = layerCullDistances[static_cast<size_t>(layer)];
    // With a far plane of 1000, a setting of 200 gives 200, while 0 or 1500 gives 1000.
    return d > 0.0f && d < farClipPlane ? d : farClipPlane;
}

}  // namespace engine
