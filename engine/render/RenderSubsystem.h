// RenderSubsystem: plans every frame (cameras, culling, batching, lights) and
// hands the plan and the 2D overlay to a backend: OpenGL in a window, or the
// null backend headless. Add it last, after the window and the input.
#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "engine/base/Result.h"
#include "engine/core/Subsystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/frame/FramePlan.h"
#include "engine/render/frame/FramePlanner.h"
#include "engine/render/frame/FrameStats.h"
#include "engine/render/overlay/Overlay.h"

namespace engine {

class DrawList2D;
class Engine;

class RenderSubsystem final : public Subsystem {
public:
    // With the null backend (what Engine::Get<RenderSubsystem>() makes).
    explicit RenderSubsystem(Engine& engine);
    RenderSubsystem(Engine& engine, std::unique_ptr<RenderBackend> backend);
    ~RenderSubsystem() override;

    // Initialises the backend; Render() does it on first use when nobody asked.
    Result<void> Init();
    RenderBackend& backend() { return *backend_; }
    const RenderBackend& backend() const { return *backend_; }
    // Whether frames become pictures; without, a frame is planned only when asked about.
    bool drawsPixels() const { return backend_->drawsPixels(); }

    // --- What was drawn ---
    // With a backend that draws no pixels the last frame is planned here, when
    // first asked (the same plan it would have had, short of what the frame's end
    // destroyed).
    const FrameStats& stats() {
        CatchUp();
        return stats_;
    }
    const FramePlan& lastPlan() {
        CatchUp();
        return plan_;
    }
    // The same without planning a frame that was not drawn, for per-frame readers
    // such as the time spent planning and drawing (0 for a backend without pixels).
    const FrameStats& drawnStats() const { return stats_; }
    uint64_t framesRendered() const { return frames_; }

    // --- Scene looks ---
    // Each build index has its own settings (scenes set theirs when they build).
    RenderSettings& SettingsFor(int buildIndex) { return settings_[buildIndex]; }
    RenderSettings& activeSettings();

    // The 2-D lists drawn over the cameras: the UI's canvases (origin lower-left) and
    // the GUI's passes (origin upper-left); either may be null. The renderer only reads
    // them, while it draws; whoever installs the subsystems hands them over
    // (AddStandardSubsystems), so the renderer knows neither the UI nor the GUI.
    void SetDrawLists(const DrawList2D* ui, const DrawList2D* gui) {
        uiList_ = ui;
        guiList_ = gui;
    }

    // Extra 2D drawing of this frame, on top of the UI and the GUI. Cleared when
    // the frame begins.
    Overlay& overlay() { return overlay_; }
    // What the last frame drew in 2D: UI, GUI, then the extras.
    const Overlay& composedOverlay() {
        CatchUp();
        return composed_;
    }

    // Draws the current state again and writes it as a PNG (the back buffer,
    // before presenting). Fails with the reason on the null backend. The file is
    // written whole or not at all (AtomicFile), so a pipe, a device or a folder at
    // that path is refused at once instead of waiting for a reader.
    Result<void> SaveScreenshot(const std::filesystem::path& png);
    // The same picture as the bytes of a PNG file, for a caller that sends it elsewhere
    // (standard output).
    Result<std::vector<uint8_t>> ScreenshotPng();

    FramePlanner& planner() { return planner_; }

    void BeginFrame() override;
    void Render() override;

private:
    void ComposeOverlay();
    void PlanAndDraw();
    // Plans the last frame if it was left unplanned.
    void CatchUp();

    Engine& engine_;
    std::unique_ptr<RenderBackend> backend_;
    bool initialised_ = false;
    bool initFailed_ = false;
    FramePlanner planner_;
    FramePlan plan_;
    FrameStats stats_;
    const DrawList2D* uiList_ = nullptr;
    const DrawList2D* guiList_ = nullptr;
    Overlay overlay_;
    Overlay composed_;
    std::map<int, RenderSettings> settings_;
    uint64_t frames_ = 0;
    bool unplanned_ = false;  // the last frame went by without a plan
};

}  // namespace engine
