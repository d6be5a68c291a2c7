/*
 * Keeps running sums of bytes and raises the matching peaks as they grow. Add and AddDriverHeap
 * take signed amounts into two separate tallies.
 */
#include "engine/render/GpuMemoryLedger.h"

#include <algorithm>

namespace engine {

int64_t& GpuMemoryLedger::Figures::of(Kind kind) {
    switch (kind) {
        case Kind::Textures:
            return textures;
        case Kind::RenderTargets:
            return renderTargets;
        case Kind::VertexBuffers:
            break;
    }
    return vertexBuffers;
}

void GpuMemoryLedger::Add(Kind kind, int64_t bytes) {
    int64_t& now = now_.of(kind);
    // A release larger than what is held is a bookkeeping slip; never go below zero.
    now = std::max<int64_t>(0, now + bytes);
    int64_t& peak = peak_.of(kind);
    peak = std::max(peak, now);
    // Tracked apart because kinds may peak at different times: 10 MB of textures freed before 10
    // MB of buffers arrive peaks at 10, not 20.
    peakTotal_ = std::max(peakTotal_, now_.total());
}

void GpuMemoryLedger::AddDriverHeap(int64_t bytes) {
    driverHeap_ += bytes;
    peakDriverHeap_ = std::max(peakDriverHeap_, driverHeap_);
}

// Halves each side down to 1 x 1: 4 x 2 at 4 bytes is 32 + 8 + 4 = 44.
int64_t GpuMemoryLedger::TextureBytes(int width, int height, int bytesPerTexel, bool mipmapped) {
    if (width <= 0 || height <= 0) return 0;
    int64_t bytes = 0;
    for (int w = width, h = height;; w = std::max(w / 2, 1), h = std::max(h / 2, 1)) {
        bytes += static_cast<int64_t>(w) * h * bytesPerTexel;
        if (!mipmapped || (w == 1 && h == 1)) break;
    }
    return bytes;
}

}  // namespace engine
