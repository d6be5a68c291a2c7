// LevelMood: the time of day, weather and land of each of the seven levels: where
// the sun stands and its colour, the sky, clouds and haze, how hard shadows fall,
// the ground's tint and how thickly trees, bushes, rocks and grass grow. The
// terrain, the vantage point and the level flow are the same in every level.
#pragma once

#include <cstdint>

#include "engine/base/Color.h"

namespace content {

// How the props of a level are scattered; the defaults are the open savanna.
struct ScatterDef {
    uint32_t seed = 20240611;  // the same seed gives the same land on every run
    int groves = 70;
    int loneTrees = 90;
    int bushes = 170;
    int rocks = 110;
    int grassTufts = 450;
    // Tufts on the player's rise, so the ground at their feet reads as grass.
    int nearTufts = 140;
    // Species on open ground (the rest are conifers); high ground and the river
    // banks keep their own mix.
    float acacia = 0.65f;
    float broadleaf = 0.2f;
    float boulders = 0.25f;  // share of rocks that are boulders
};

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
    ScatterDef scatter;

    static constexpr int kCount = 7;
    // The mood of a level; numbers outside 0..6 wrap, so a level added later
    // still gets a sky.
    static const LevelMood& For(int level);
};

}  // namespace content
