// ShadowFit: places the sun's shadow map around the player's vantage point. The
// map covers a sphere of the shadow distance around that point, so it stays put
// whatever way the view turns or zooms (which lets the renderer keep the depth of
// everything that never moves), and its centre sits on a texel grid fixed in the
// world, so shadow edges do not crawl when the fit moves.
#pragma once

#include "engine/math/Math.h"

namespace engine {

class ShadowFit {
public:
    struct Def {
        Vector3 centre{0.0f};                     // the vantage point
        float distance = 120.0f;                  // metres around it that get shadows
        Vector3 sunDirection{0.0f, -1.0f, 0.0f};  // where sunlight travels
        int mapSize = 2048;                       // texels a side
        // Metres toward the sun beyond the sphere that still cast into it (hills and
        // trees outside the sphere throw shadows into it).
        float casterReach = 250.0f;
    };

    struct Result {
        Matrix4 viewProjection{1.0f};  // world to clip, depth -1 near the sun
        Vector3 centre{0.0f};          // world centre of the covered sphere
        float radius = 0.0f;           // metres
        float texelSize = 0.0f;        // metres a texel covers
    };

    static Result Fit(const Def& def);
};

}  // namespace engine
