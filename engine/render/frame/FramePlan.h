// FramePlan: everything one frame draws, after culling and batching, in a form
// that any backend can execute (the OpenGL one draws it, the null one counts it).
// Rebuilt every frame into the same vectors so the steady frame does not allocate.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/math/Math.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/resources/Material.h"
#include "engine/render/resources/Mesh.h"

namespace engine {

// One draw: a mesh with a material at one or more model matrices.
struct DrawItem {
    MeshPtr mesh;
    const Material* material = nullptr;
    uint32_t firstInstance = 0;  // into FramePlan::instances
    uint32_t instanceCount = 1;
    // Metres from the camera to the nearest point of any instance's bounds.
    float nearest = 0.0f;
};

struct PlannedLight {
    LightType type = LightType::Point;
    Vector3 position{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // where the light shines
    Color color = Color::White();         // already multiplied by intensity
    float range = 10.0f;
    float cosHalfAngle = -1.0f;  // spot cone; -1 for point lights
};

struct LineVertex {
    Vector3 position{0.0f};
    uint32_t rgba = 0xFFFFFFFFu;
};

struct CameraView {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Matrix4 viewProjection{1.0f};
    Vector3 position{0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};
    float fieldOfView = 60.0f;
    float farClipPlane = 1000.0f;
    Rect pixelRect{};
    CameraClearFlags clearFlags = CameraClearFlags::Sky;
    Color background = Color::Black();
    // Ranges into the plan's arrays. Opaque items come first, then transparent
    // ones far to near.
    uint32_t firstItem = 0, itemCount = 0;
    uint32_t firstTransparent = 0, transparentCount = 0;
    uint32_t firstLineVertex = 0, lineVertexCount = 0;  // triangles, 6 vertices a line
    uint32_t firstLight = 0, lightCount = 0;
};

// The sun's shadow map of the frame: an orthographic view from the sun around the
// first sky-clearing camera's vantage point, and the opaque draws cast into it.
// Casters that never move come apart from the moving ones: a backend may keep
// their depth from an earlier frame while `staticVersion` is the same.
struct ShadowView {
    bool enabled = false;
    Matrix4 viewProjection{1.0f};  // world to the map's clip space
    int mapSize = 0;               // texels a side
    float texelSize = 0.0f;        // metres one texel covers
    float distance = 0.0f;         // metres from that camera where shadows have faded out
    // Changes whenever the fixed casters' depth must be drawn again (the fit, the
    // sun, the map size or the set of things that never move changed).
    uint64_t staticVersion = 0;
    uint32_t firstStaticItem = 0, staticItemCount = 0;  // into FramePlan::items
    uint32_t firstItem = 0, itemCount = 0;              // the moving casters
};

struct FramePlan {
    RenderSettings settings;
    bool hasSun = false;
    Vector3 sunDirection{0.0f, -1.0f, 0.0f};  // where sunlight travels
    Color sunColor = Color::Black();

    ShadowView shadow;
    std::vector<CameraView> cameras;  // in draw order (by depth)
    std::vector<DrawItem> items;
    std::vector<Matrix4> instances;
    std::vector<PlannedLight> lights;
    std::vector<LineVertex> lineVertices;

    void Clear() {
        cameras.clear();
        items.clear();
        instances.clear();
        lights.clear();
        lineVertices.clear();
        hasSun = false;
        shadow = ShadowView{};
    }
};

}  // namespace engine
