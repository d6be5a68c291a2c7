// GLRenderBackend: draws a FramePlan with OpenGL 3.3 core (shaders kept within
// what GLSL ES 3.00 can express), pass by pass: the sun's shadow map (GLShadowMap),
// the cameras' scene (GLScenePass) into the scene's target (GLSceneTarget:
// multisampled, smaller than the window, or the window itself), which is then
// brought into the window (resolved, stretched, or through GLEdgeFilter), then the
// 2-D overlay at the window's own size (GLOverlayPass). The window that owns the context hands in
// how to present and how big the surface is.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class GLEdgeFilter;
class GLMeshCache;
class GLOverlayPass;
class GLScenePass;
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
    const GpuMemoryLedger* gpuMemory() const override { return &ledger_; }
    Result<void> Init() override;
    void Render(const FramePlan& plan, const Overlay& overlay, FrameStats& stats) override;
    void Shutdown() override;
    Result<void> Capture(const FramePlan& plan, const Overlay& overlay, std::vector<uint8_t>& rgba,
                         int& width, int& height) override;

private:
    void Draw(const FramePlan& plan, const Overlay& overlay, FrameStats& stats);

    Hooks hooks_;
    Options options_;
    GpuMemoryLedger ledger_;
    PictureSettings picture_;
    RendererFacts facts_{.drawsPixels = true};
    // Declared before the passes that hold on to them, so they outlive the passes.
    std::unique_ptr<GLMeshCache> meshes_;
    std::unique_ptr<GLShadowMap> shadow_;
    std::unique_ptr<GLSky> sky_;
    std::unique_ptr<GLScenePass> scene_;
    std::unique_ptr<GLOverlayPass> overlay_;
    std::unique_ptr<GLSceneTarget> target_;
    std::unique_ptr<GLEdgeFilter> edgeFilter_;
    int width_ = 0, height_ = 0;
    uint64_t frame_ = 0;
    bool ready_ = false;
};

}  // namespace engine
