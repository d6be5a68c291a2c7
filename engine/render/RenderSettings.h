// RenderSettings: the look of a scene's surroundings (ambient light, sky, sun,
// clouds, fog, shadows).
// Each scene of the build list has its own; its builder sets them.
#pragma once

#include "engine/base/Color.h"

namespace engine {

enum class FogMode { Linear, Exponential };

struct RenderSettings {
    // Added to every lit surface, before the sun and the other lights.
    Color ambientLight = Color(0.35f, 0.38f, 0.45f);
    // Sky gradient: zenith, horizon and below the horizon.
    Color skyTopColor = Color::Hex(0x3A78C8);
    Color skyHorizonColor = Color::Hex(0xBFD9EE);
    Color skyGroundColor = Color::Hex(0x6E7A6A);

    // The sun in the sky: a disc of this angular radius (degrees) with a glow
    // around it, both tinted by the sun light's colour.
    float sunDiscSize = 0.8f;
    float sunGlow = 0.6f;  // 0 none, 1 strong haze around the sun
    // Soft procedural clouds: 0 clear sky, 1 overcast.
    float cloudCover = 0.35f;
    Color cloudColor = Color(1.0f, 1.0f, 1.0f);

    // The sun's shadows reach this far from the camera, then fade out.
    bool shadows = true;
    float shadowDistance = 140.0f;  // metres
    float shadowStrength = 1.0f;    // 0: shadowed ground as bright as lit, 1: ambient only

    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor = Color::Hex(0xBFD9EE);
    float fogStartDistance = 50.0f;  // metres, linear fog
    float fogEndDistance = 400.0f;
    float fogDensity = 0.01f;  // per metre, exponential fog

    // The settings of the running engine's active scene.
    static RenderSettings& Active();
};

}  // namespace engine
