// GLRenderBackend: draws a FramePlan with OpenGL 3.3 core (shaders kept within
// what GLSL ES 3.00 can express): the sun's shadow map (GLShadowMap), then each
// camera's lit and unlit meshes with shadows and fog, instanced repeats, its sky
// (GLSky) and camera-facing lines, into the scene's target (GLSceneTarget:
// multisampled, smaller than the window, or the window itself), which is then
// brought into the window (resolved, stretched, or through the edge filter), then
// the 2D overlay at the window's own size. The window that owns the context hands in
// how to present and how big the surface is.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class Texture;

class GLEdgeFilter;
class GLMeshCache;
class GLSceneTarget;
class GLShadowMap;
class GLSky;

class GLRenderBackend final : public RenderBackend {
public:
    struct Hooks {
        std::function<void()> present;
        std::function<void(int& width, int& height)> drawableSize;
    };

    struct Options {
        // Samples per pixel of the scene (anti-aliased edges) until SetPicture says
        // otherwise; 0 or 1 draws straight into the window. Clamped to what the
        // driver offers.
        int msaaSamples = 4;
    };

    explicit GLRenderBackend(Hooks hooks);
    GLRenderBackend(Hooks hooks, Options options);
    ~GLRenderBackend() override;

    const char* name() const override { return "opengl"; }
    RendererFacts facts() const override { return facts_; }
    void SetPicture(const PictureSettings& picture) override;
    Result<void> Init() override;
    void Render(const FramePlan& plan, const Overlay& overlay, FrameStats& stats) override;
    void Shutdown() override;
    Result<void> Capture(const FramePlan& plan, const Overlay& overlay, std::vector<uint8_t>& rgba,
                         int& width, int& height) override;

private:
    struct Programs;
    struct MeshProgram;

    // What one call of DrawCamera does: clear as the camera asks, draw its opaque
    // meshes, and the rest (its sky, then its blended meshes and lines).
    enum CameraPass : unsigned { kClear = 1, kOpaque = 2, kRest = 4, kWhole = 7 };

    void Draw(const FramePlan& plan, const Overlay& overlay, FrameStats& stats);
    // The cameras from `first` that are drawn as one stack: the first, and after it
    // those that only clear the depth over the same rectangle (a weapon over the
    // world). Returns the index after the stack.
    size_t StackEnd(const FramePlan& plan, size_t first) const;
    void DrawStack(const FramePlan& plan, size_t first, size_t end);
    void DrawCamera(const FramePlan& plan, const CameraView& view, unsigned passes);
    // Whether any camera draws a mesh or a line (else there is nothing to smooth).
    static bool DrawsGeometry(const FramePlan& plan);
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
    int DrawOverlay(const Overlay& overlay);

    Hooks hooks_;
    Options options_;
    PictureSettings picture_;
    RendererFacts facts_{.drawsPixels = true};
    // The scene target's pixels per window pixel this frame.
    float sceneScaleX_ = 1.0f, sceneScaleY_ = 1.0f;
    std::unique_ptr<GLEdgeFilter> edgeFilter_;
    std::unique_ptr<Programs> programs_;
    const MeshProgram* mesh_ = nullptr;  // the camera's, while its meshes draw
    float lightReach_ = -1.0f;  // metres from its eye that its local lights reach; -1: none
    std::unique_ptr<GLMeshCache> meshes_;
    std::unique_ptr<GLShadowMap> shadow_;
    std::unique_ptr<GLSky> sky_;
    std::unique_ptr<GLSceneTarget> target_;
    uint32_t lineVao_ = 0, lineBuffer_ = 0;
    size_t lineCapacity_ = 0;
    uint32_t overlayVao_ = 0, overlayBuffer_ = 0;
    size_t overlayCapacity_ = 0;
    int width_ = 0, height_ = 0;
    uint64_t frame_ = 0;
    int64_t unflushed_ = 0;  // triangles drawn since the driver was last flushed
    // Texture (null: none) and blending of what WarmLitProgram has drawn.
    std::vector<std::pair<const Texture*, bool>> warmed_;
    bool ready_ = false;
};

}  // namespace engine
