// GLShadowMap: the sun's depth map. Grows to the size a plan asks for (a run
// without shadows holds no big depth texture), draws the plan's casters into it,
// and hands the mesh pass the texture to compare against.
#pragma once

#include <cstdint>

#include "engine/core/Result.h"
#include "engine/render/FramePlan.h"

namespace engine {

class GLMeshCache;

class GLShadowMap {
public:
    ~GLShadowMap();
    Result<void> Init();

    // Draws the casters of `plan.shadow`; leaves the window's framebuffer bound.
    void Draw(const FramePlan& plan, GLMeshCache& meshes);
    // The map holds this frame's depth (false: shadows off, or the driver refused it).
    bool ready() const { return ready_; }
    uint32_t texture() const { return texture_; }

private:
    // Sizes the texture; false when the driver refuses a map that big.
    bool Resize(int size);

    uint32_t program_ = 0;
    int viewProj_ = -1;
    uint32_t fbo_ = 0, texture_ = 0;
    int size_ = 0;     // texels a side; 0 while no map is usable
    int refused_ = 0;  // the size the driver last refused: not asked for again
    bool ready_ = false;
};

}  // namespace engine
