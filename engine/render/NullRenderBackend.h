// NullRenderBackend: the headless renderer. The frame is still planned (culled,
// batched, counted) by the RenderSubsystem when its figures are asked for; this
// backend only keeps count.
#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

class NullRenderBackend final : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    bool drawsPixels() const override { return false; }
    Result<void> Init() override { return {}; }
    void Render(const FramePlan& plan, const Overlay& overlay, FrameStats& stats) override;
    void Shutdown() override {}

    uint64_t framesRendered() const { return frames_; }

private:
    uint64_t frames_ = 0;
};

}  // namespace engine
