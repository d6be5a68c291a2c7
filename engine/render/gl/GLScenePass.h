// GLScenePass: the 3-D scene of a frame, into whatever framebuffer is bound (the
// scene's target or the window): each camera's lit and unlit meshes with the sun's
// shadows and fog, instanced repeats, its sky (GLSky) and camera-facing lines.
// Cameras over the same rectangle that only clear the depth (a weapon over the
// world) are drawn as one stack by slices of the depth range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Result.h"
#include "engine/render/GpuMemoryLedger.h"
#include "engine/render/frame/FramePlan.h"

namespace engine {

class GLMeshCache;
class GLShadowMap;
class GLSky;
class Texture;

class GLScenePass {
public:
    GLScenePass(GLMeshCache& meshes, GLShadowMap& shadow, GLSky& sky, GpuMemoryLedger& ledger);
    ~GLScenePass();
    GLScenePass(const GLScenePass&) = delete;
    GLScenePass& operator=(const GLScenePass&) = delete;

    // Builds the mesh and line programs.
    Result<void> Init();
    // Draws the plan's cameras into the bound framebuffer, the scene being
    // sceneWidth x sceneHeight pixels of a window width x height.
    void Draw(const FramePlan& plan, int sceneWidth, int sceneHeight, int width, int height);
    // Whether any camera draws a mesh or a line (else there is nothing to smooth).
    static bool DrawsGeometry(const FramePlan& plan);

private:
    struct Programs;
    struct MeshProgram;

    // What one call of DrawCamera does: clear as the camera asks, draw its opaque
    // meshes, and the rest (its sky, then its blended meshes and lines).
    enum CameraPass : unsigned { kClear = 1, kOpaque = 2, kRest = 4, kWhole = 7 };

    // The cameras from `first` that are drawn as one stack: the first, and after it
    // those that only clear the depth over the same rectangle (a weapon over the
    // world). Returns the index after the stack.
    size_t StackEnd(const FramePlan& plan, size_t first) const;
    void DrawStack(const FramePlan& plan, size_t first, size_t end);
    void DrawCamera(const FramePlan& plan, const CameraView& view, unsigned passes);
    // Whether the camera paints its background over the whole surface.
    bool PaintsWhole(const CameraView& view) const;
    // A camera's window rectangle in the scene target's pixels, as viewport or scissor.
    void SetViewport(const Rect& r) const;
    void SetScissor(const Rect& r, bool empty = false) const;
    // The camera's uniforms (view, sun, fog, shadow map, `n` local lights) on `p`.
    void SetViewUniforms(const MeshProgram& p, const FramePlan& plan, const CameraView& view,
                         uint32_t n, const float* pos, const float* col, const float* dir);
    void DrawItems(const FramePlan& plan, uint32_t first, uint32_t count);
    // The first time a view without local lights shows a texture (or blending), its
    // items of that kind are drawn once more with the local-light program, clipped
    // to nothing. A software driver compiles machine code for each state a program
    // is first drawn in; otherwise that fell on the first shot (the muzzle flash
    // is the first local light): ~0.2 s on a machine that never ran the game.
    void WarmLitProgram(const FramePlan& plan, const CameraView& view);
    void DrawLines(const FramePlan& plan, const CameraView& view);

    GLMeshCache& meshes_;
    GLShadowMap& shadow_;
    GLSky& sky_;
    GpuMemoryLedger& ledger_;
    std::unique_ptr<Programs> programs_;
    const MeshProgram* mesh_ = nullptr;  // the camera's, while its meshes draw
    float lightReach_ = -1.0f;  // metres from its eye that its local lights reach; -1: none
    // The scene target's pixels per window pixel this frame, and the window's size.
    float sceneScaleX_ = 1.0f, sceneScaleY_ = 1.0f;
    int width_ = 0, height_ = 0;
    uint32_t lineVao_ = 0, lineBuffer_ = 0;
    size_t lineCapacity_ = 0;
    int64_t unflushed_ = 0;  // triangles drawn since the driver was last flushed
    // Texture (null: none) and blending of what WarmLitProgram has drawn.
    std::vector<std::pair<const Texture*, bool>> warmed_;
};

}  // namespace engine
