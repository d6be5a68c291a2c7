// GpuMemoryLedger: what the renderer's own objects on the graphics device hold, by
// kind, now and at their peak: textures (the game's pictures and glyphs with their
// mip levels, the sky's clouds), render targets (the scene's, multisampled or not,
// and the sun's shadow maps) and vertex buffers (meshes and their indices,
// instances, lines, the overlay). Sizes are what the objects ask the driver for.
// Beside them, what the process's heap grew by inside the backend's calls: on a
// software driver that is where those objects live, with the driver's own working
// memory (compiled shaders, the rasteriser's bins), so the rest of the heap is the
// game's.
#pragma once

#include <cstdint>

namespace engine {

class GpuMemoryLedger {
public:
    enum class Kind { Textures, RenderTargets, VertexBuffers };

    struct Figures {
        int64_t textures = 0, renderTargets = 0, vertexBuffers = 0;  // bytes
        int64_t total() const { return textures + renderTargets + vertexBuffers; }
        int64_t& of(Kind kind);
    };

    // Bytes taken (or, negative, given back) by an object of `kind`.
    void Add(Kind kind, int64_t bytes);

    const Figures& now() const { return now_; }
    // Each kind's own highest, and the highest of their sum at any one time.
    const Figures& peak() const { return peak_; }
    int64_t peakTotal() const { return peakTotal_; }

    // The heap's growth (or, negative, shrinking) over one call into the driver.
    void AddDriverHeap(int64_t bytes);
    int64_t driverHeap() const { return driverHeap_; }
    int64_t peakDriverHeap() const { return peakDriverHeap_; }

    // Bytes of a 2-D texture `width` x `height` of `bytesPerTexel`, with its mip
    // chain (a third more) when `mipmapped`.
    static int64_t TextureBytes(int width, int height, int bytesPerTexel, bool mipmapped = false);

private:
    Figures now_, peak_;
    int64_t peakTotal_ = 0;
    int64_t driverHeap_ = 0, peakDriverHeap_ = 0;
};

}  // namespace engine
