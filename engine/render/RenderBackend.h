// RenderBackend: the one shape every renderer has (init, draw a frame, shut
// down). The OpenGL backend draws and presents; the null backend draws nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Result.h"
#include "engine/render/GpuMemoryLedger.h"
#include "engine/render/frame/FramePlan.h"
#include "engine/render/frame/FrameStats.h"
#include "engine/render/quality/QualityPreset.h"

namespace engine {

class Overlay;

// How a backend makes the picture: the graphics quality's share of it.
struct PictureSettings {
    AntiAliasing antiAliasing = AntiAliasing::Multisample4;
    float resolutionScale = 1.0f;  // of the window's pixels, for the 3-D scene (not the overlay)
    bool cloudPattern = true;
};

// What draws the frames, for choosing a graphics quality.
struct RendererFacts {
    bool drawsPixels = false;
    bool software = false;  // a rasteriser on the CPU, whose cost is per pixel
    int threads = 0;        // the software rasteriser's threads
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // Whether Render puts pixels anywhere. One that does not (headless) is handed a
    // plan only when somebody asks what the frame held: planning is most of the cost
    // of a headless frame.
    virtual bool drawsPixels() const { return true; }
    virtual RendererFacts facts() const { return {.drawsPixels = drawsPixels()}; }
    // From the next frame on; backends without pixels ignore it.
    virtual void SetPicture(const PictureSettings& picture) { (void)picture; }
    // What the backend's objects on the device hold; null for one that holds none.
    virtual const GpuMemoryLedger* gpuMemory() const { return nullptr; }

    virtual Result<void> Init() = 0;
    // Draws the plan and the overlay on top, then presents. Backends add what
    // they draw beyond the plan (overlay draws) to stats.
    virtual void Render(const FramePlan& plan, const Overlay& overlay, FrameStats& stats) = 0;
    virtual void Shutdown() = 0;

    // Draws the plan into the back buffer without presenting and reads it back as
    // RGBA8, rows top-down. Backends without pixels say so.
    virtual Result<void> Capture(const FramePlan& plan, const Overlay& overlay,
                                 std::vector<uint8_t>& rgba, int& width, int& height) {
        (void)plan;
        (void)overlay;
        (void)rgba;
        width = height = 0;
        return Error(std::string("the ") + name() +
                     " renderer has no pixels to capture; run with a window");
    }
};

}  // namespace engine
