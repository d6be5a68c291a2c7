// GLSky: the sky of a camera that clears to it: gradient, sun disc and glow, and
// clouds read from the SkyClouds pattern, as one triangle on the far plane drawn
// after the opaque meshes, so it shades only the pixels they left.
#pragma once

#include <cstdint>

#include "engine/base/Result.h"
#include "engine/render/GpuMemoryLedger.h"
#include "engine/render/frame/FramePlan.h"

namespace engine {

class GLSky {
public:
    explicit GLSky(GpuMemoryLedger& ledger) : ledger_(ledger) {}
    ~GLSky();
    Result<void> Init();
    // Leaves the sky's program bound and depth writes on.
    void Draw(const FramePlan& plan, const CameraView& view);
    // Clouds from their pattern (the default), or their cover as an even haze, which
    // saves a texture read on every pixel of sky.
    // The second program is built when first needed (a compile costs start-up time).
    void SetCloudPattern(bool on) { pattern_ = on; }

private:
    struct Program {
        uint32_t id = 0;
        int inverseViewProj = -1, top = -1, horizon = -1, ground = -1, toSun = -1, sunColor = -1,
            sun = -1, cloud = -1, clouds = -1, cloudScale = -1;
        void Locate();
    };
    GpuMemoryLedger& ledger_;
    Program patterned_, flat_;
    bool pattern_ = true;
    bool flatFailed_ = false;
    uint32_t vao_ = 0;
    uint32_t clouds_ = 0;
};

}  // namespace engine
