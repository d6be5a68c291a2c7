// GLOverlayPass: the 2-D overlay (UI, GUI, text) over the finished picture, at the
// window's own size and after any resolve: text and UI carry their own smooth
// edges, and drawing them once per window pixel is cheaper.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Result.h"
#include "engine/render/GpuMemoryLedger.h"

namespace engine {

class GLMeshCache;
class Overlay;

class GLOverlayPass {
public:
    GLOverlayPass(GLMeshCache& meshes, GpuMemoryLedger& ledger)
        : meshes_(meshes), ledger_(ledger) {}
    ~GLOverlayPass();
    GLOverlayPass(const GLOverlayPass&) = delete;
    GLOverlayPass& operator=(const GLOverlayPass&) = delete;

    Result<void> Init();
    // Draws the overlay over a width x height window; returns its draw calls.
    int Draw(const Overlay& overlay, int width, int height);

private:
    GLMeshCache& meshes_;
    GpuMemoryLedger& ledger_;
    uint32_t program_ = 0, vao_ = 0, buffer_ = 0;
    int screen_ = -1, texture_ = -1;
    size_t capacity_ = 0;
};

}  // namespace engine
