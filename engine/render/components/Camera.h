// Camera: a view into the scene drawn into a part of the screen. Cameras draw in
// order of depth (lowest first); each draws only the layers of its culling mask.
//
// Screen points are in pixels with the origin at the lower-left corner of the
// screen, y up; z is the distance in metres along the camera's forward axis.
// Viewport points are the same normalised to the camera's rect (0..1).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ray.h"
#include "engine/base/Rect.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class CameraClearFlags {
    Sky,         // sky gradient and fresh depth
    SolidColor,  // backgroundColor and fresh depth
    DepthOnly,   // keep the colour of earlier cameras (weapon views, overlays)
    Nothing,
};

class Camera final : public Component {
public:
    // --- Editor values ---
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;  // draw order: lower first
    uint32_t cullingMask = 0xFFFFFFFFu;
    // Per layer: objects further than this are not drawn; 0 uses the far plane.
    std::array<float, 32> layerCullDistances{};
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised viewport
    CameraClearFlags clearFlags = CameraClearFlags::Sky;
    // The sun's shadow map follows this camera when it draws the sky and strays more
    // than a couple of metres. Off for a camera that flies (one that films a bullet):
    // re-placing the map draws everything that never moves into it again, every frame
    // the camera moves on; this one sees the shadows where the map already is.
    bool movesShadows = true;
    Color backgroundColor = Color::Hex(0x314D79);

    // The first enabled camera (in enable order) on an active object tagged
    // "MainCamera"; null when there is none.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    // --- Geometry ---
    // The viewport in pixels of the current Screen size.
    Rect pixelRect() const;
    float aspect() const;
    // Left-handed: camera space has +z forward, +y up, +x right.
    Matrix4 worldToCameraMatrix() const;
    // Perspective from camera space to clip space, depth in [-1, 1] (near to far).
    Matrix4 projectionMatrix() const;
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // A ray from the near plane through the pixel, unit direction.
    Ray ScreenPointToRay(const Vector3& pixel) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    // The world point at pixel (x, y) and distance z in front of the camera; z = 0
    // gives the camera's position.
    Vector3 ScreenToWorldPoint(const Vector3& pixel) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // Pixel (x, y) and distance along the forward axis (negative behind the camera).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToViewportPoint(const Vector3& pixel) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

    // Effective cull distance for a layer (the far plane when unset or beyond it).
    float CullDistance(int layer) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    // Camera-space direction through a viewport point, with z = 1.
    Vector3 ViewportDirection(float vx, float vy) const;
};

}  // namespace engine
