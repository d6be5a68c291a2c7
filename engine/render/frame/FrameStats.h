// FrameStats: what the renderer drew (or, headless, would have drawn) last frame.
#pragma once

#include <cstdint>

namespace engine {

struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;  // scene, sky, lines and overlay draws
    int64_t triangles = 0;
    int visibleRenderers = 0;
    int culledRenderers = 0;
    int staticBatches = 0;     // static batches drawn
    int instancedDraws = 0;    // draws that carried more than one instance
    int overlayDrawCalls = 0;  // UI and GUI, part of drawCalls
    // The sun's shadow map pass, not part of drawCalls and triangles (depth only).
    int shadowDrawCalls = 0;
    int64_t shadowTriangles = 0;
    // Wall time the backend spent handing the frame to the display (with vsync, mostly
    // waiting for it), in milliseconds.
    double presentMs = 0.0;
    // Wall time of the frame's planning (culling, batching, shadow planning), of
    // composing the 2-D overlay, and of the backend's drawing less the hand-over.
    double planMs = 0.0;
    double overlayMs = 0.0;
    double drawMs = 0.0;
};

}  // namespace engine
