// ShadowFit: places the sun's shadow map around the part of a camera's view that
// gets shadows. The map covers a sphere around that slice of the frustum, so its
// size does not change as the camera turns, and its centre moves in whole texels,
// so a panning scope sees still shadow edges instead of crawling ones.
#pragma once

#include "engine/math/Math.h"

namespace engine {

class ShadowFit {
public:
    struct Def {
        Vector3 cameraPosition{0.0f};
        Vector3 cameraForward{0.0f, 0.0f, 1.0f};
        float fieldOfView = 60.0f;  // vertical, degrees
        float aspect = 16.0f / 9.0f;
        float nearClip = 0.1f;
        float distance = 120.0f;                  // metres of view that get shadows
        Vector3 sunDirection{0.0f, -1.0f, 0.0f};  // where sunlight travels
        int mapSize = 2048;                       // texels a side
        // Metres toward the sun beyond the sphere that still cast into it (hills and
        // trees outside the view throw shadows into it).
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
