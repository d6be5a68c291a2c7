// GLRenderBackend: draws a FramePlan with OpenGL 3.3 core (shaders kept within
// what GLSL ES 3.00 can express): the sun's shadow map, sky with sun and clouds,
// lit and unlit meshes with shadows and fog, instanced repeats, camera-facing
// lines, all multisampled, then the 2D overlay. The window that owns the
// context hands in how to present and how big the surface is.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class GLRenderBackend final : public RenderBackend {
public:
    struct Hooks {
        std::function<void()> present;
        std::function<void(int& width, int& height)> drawableSize;
    };

    struct Options {
        // Samples per pixel of the scene (anti-aliased edges); 0 or 1 draws
        // straight into the window. Clamped to what the driver offers.
        int msaaSamples = 4;
    };

    explicit GLRenderBackend(Hooks hooks);
    GLRenderBackend(Hooks hooks, Options options);
    ~GLRenderBackend() override;

    const char* name() const override { return "opengl"; }
    Result<void> Init() override;
    void Render(const FramePlan& plan, const Overlay& overlay, FrameStats& stats) override;
    void Shutdown() override;
    Result<void> Capture(const FramePlan& plan, const Overlay& overlay, std::vector<uint8_t>& rgba,
                         int& width, int& height) override;

private:
    struct GpuMesh;
    struct GpuTexture;
    struct Programs;

    void Draw(const FramePlan& plan, const Overlay& overlay, FrameStats& stats);
    void DrawCamera(const FramePlan& plan, const CameraView& view);
    void DrawSky(const FramePlan& plan, const CameraView& view);
    bool PaintsWhole(const CameraView& view) const;
    void DrawShadowMap(const FramePlan& plan);
    // The multisampled target at the surface's size; false draws into the window.
    bool BindSceneTarget();
    void ResolveSceneTarget();
    void ReleaseSceneTarget();
    void DrawItems(const FramePlan& plan, const CameraView& view, uint32_t first, uint32_t count,
                   bool transparent);
    // Binds the mesh (uploading it when new or changed) and its instances, and draws.
    void DrawMesh(const DrawItem& item);
    void DrawLines(const FramePlan& plan, const CameraView& view);
    int DrawOverlay(const Overlay& overlay);
    GpuMesh* Upload(const MeshPtr& mesh);
    uint32_t TextureId(const std::shared_ptr<const Texture>& texture);
    void Sweep();

    Hooks hooks_;
    Options options_;
    std::unique_ptr<Programs> programs_;
    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<const Texture*, std::unique_ptr<GpuTexture>> textures_;
    uint32_t instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    uint32_t skyVao_ = 0;
    uint32_t lineVao_ = 0, lineBuffer_ = 0;
    size_t lineCapacity_ = 0;
    uint32_t overlayVao_ = 0, overlayBuffer_ = 0;
    size_t overlayCapacity_ = 0;
    uint32_t whiteTexture_ = 0;
    uint32_t cloudTexture_ = 0;
    uint32_t shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    bool shadowReady_ = false;  // the map holds this frame's depth
    uint32_t sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0, sceneSamples_ = 0;
    bool sceneFailed_ = false;  // the driver refused the target; draw straight on
    int width_ = 0, height_ = 0;
    uint64_t frame_ = 0;
    bool ready_ = false;
};

}  // namespace engine
