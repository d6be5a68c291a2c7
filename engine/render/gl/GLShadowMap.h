// GLShadowMap: the sun's depth map. Grows to the size a plan asks for (a run
// without shadows holds no big depth texture), keeps the depth of the casters
// that never move in a cache drawn again only when the plan says they changed,
// and each frame starts the working map from that cache and draws the moving
// casters over it. Hands the mesh pass the texture to compare against. A frame
// without shadows (a preset without them, a scene without a sun) gives both maps
// back to the driver; the next frame with shadows makes them again.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Result.h"
#include "engine/render/GpuMemoryLedger.h"
#include "engine/render/frame/FramePlan.h"

namespace engine {

class GLMeshCache;

class GLShadowMap {
public:
    explicit GLShadowMap(GpuMemoryLedger& ledger) : ledger_(ledger) {}
    ~GLShadowMap();
    Result<void> Init();

    // Draws the casters of `plan.shadow`; leaves the window's framebuffer bound.
    void Draw(const FramePlan& plan, GLMeshCache& meshes);
    // The map holds this frame's depth (false: shadows off, or the driver refused it).
    bool ready() const { return ready_; }
    uint32_t texture() const { return current_; }

private:
    struct Target {
        uint32_t fbo = 0, texture = 0;
        int size = 0;  // texels a side; 0 while not allocated
    };
    // Sizes a target's depth texture (making it first); false when the driver
    // refuses a map that big.
    bool Allocate(Target& target, int size);
    void Release(Target& target);
    void DrawRange(const FramePlan& plan, GLMeshCache& meshes, uint32_t first, uint32_t count);
    // Starts the working map from the cache: whole after the cache changed, else
    // only where last frame's moving casters drew.
    void RestoreWorking(int size);
    // Notes the texels this frame's moving casters may cover.
    void MarkMoving(const FramePlan& plan, int size);

    GpuMemoryLedger& ledger_;
    uint32_t program_ = 0;
    int viewProj_ = -1;
    Target cache_;    // the fixed casters' depth
    Target working_;  // the cache plus the moving casters; made when one first shows up
    uint32_t current_ = 0;
    struct TexelRect {
        int x0, y0, x1, y1;
    };
    std::vector<TexelRect> dirty_;  // where the working map differs from the cache
    bool workingValid_ = false;     // false: the working map must take the whole cache
    uint64_t cachedVersion_ = 0;    // the plan's static version the cache holds; 0: none
    int refused_ = 0;               // the size the driver last refused: not asked for again
    bool ready_ = false;
};

}  // namespace engine
