// MemoryReport: what the run holds, split by owner. The graphics driver's own code
// (its libraries' mappings: a software rasteriser carries a whole compiler), the
// heap the driver took inside the renderer's calls, and the game's part: the rest
// of the heap (scenes, meshes, textures' pixels, physics, sounds) and the objects
// the renderer asked the driver for (textures, render targets, vertex buffers,
// which live in the driver's heap on a software one). What opening the window
// took (the window system's connection, the driver's context) is not the game's
// either. Sampled every few frames
// for the game's peak; added to the report as "residentMemoryMB" and "memoryMB".
#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class RenderSubsystem;
}

namespace ridgeline {

class MemoryReport {
public:
    // After a frame: every kEvery frames the game's part is weighed for its peak.
    void AfterFrame(const engine::RenderSubsystem* render);
    void AddToReport(nlohmann::json& report, const engine::RenderSubsystem* render) const;
    // What the heap grew by while the window and its GL context were made.
    void SetWindowHeap(int64_t bytes) { windowHeap_ = bytes; }

    static constexpr int kEvery = 15;

private:
    // The heap's bytes that are the game's (all of it headless).
    int64_t GameHeap(const engine::RenderSubsystem* render) const;
    void Weigh(const engine::RenderSubsystem* render);

    int frames_ = 0;
    int64_t peakGame_ = 0, peakGameHeap_ = 0;
    int64_t windowHeap_ = 0;
};

}  // namespace ridgeline
