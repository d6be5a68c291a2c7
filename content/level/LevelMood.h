// LevelMood: the time of day and weather of a level's place: where the sun stands
// and its colour, the sky, clouds and haze, how hard shadows fall and the tint the
// light gives the ground. Each place (Place.h) carries its mood.
#pragma once

#include "engine/base/Color.h"

namespace content {

struct LevelMood {
    const char* name;
    // The sun, seen from the vantage point: degrees above the horizon and degrees
    // to the right of where the player first looks (negative: to the left).
    float sunElevation;
    float sunAzimuth;
    engine::Color sunColor;
    float sunIntensity;
    engine::Color ambient;
    engine::Color skyTop, skyHorizon, skyGround;
    float sunGlow;
    float cloudCover;
    engine::Color cloudColor;
    engine::Color fogColor;
    float fogStart, fogEnd;  // metres
    float shadowStrength;    // 0..1
    // Multiplies the ground's own colours (greener after rain, paler in heat).
    engine::Color groundTint;

    static constexpr int kCount = 7;
    // The mood of a level; numbers outside 0..6 wrap, so a level added later
    // still gets a sky.
    static const LevelMood& For(int level);
};

}  // namespace content
