#include "engine/render/NullRenderBackend.h"

#include "engine/render/overlay/Overlay.h"

namespace engine {

void NullRenderBackend::Render(const FramePlan& /*plan*/, const Overlay& overlay,
                               FrameStats& stats) {
    // The window draws each overlay run with one call; count the same.
    stats.overlayDrawCalls = static_cast<int>(overlay.runs().size());
    stats.drawCalls += stats.overlayDrawCalls;
    for (const OverlayRun& run : overlay.runs()) stats.triangles += run.vertexCount / 3;
    ++frames_;
}

}  // namespace engine
