#include "content/level/places/Places.h"

namespace content {

// A white salt pan, flat as a table, with a few dead trees and thorn bushes, a
// long escarpment and two buttes far off; the lioness hunts it at dusk. The
// hunter on a low gravel rise at its edge.
Place SaltFlat() {
    using engine::Color;
    Place p;
    p.name = "Salt Flat";
    p.mood = {.name = "Dusk",
              .sunElevation = 8.0f,
              .sunAzimuth = 12.0f,
              .sunColor = Color::Hex(0xFF9E5E),
              .sunIntensity = 1.1f,
              .ambient = Color(0.30f, 0.28f, 0.38f),
              .skyTop = Color::Hex(0x2B3C70),
              .skyHorizon = Color::Hex(0xF0A472),
              .skyGround = Color::Hex(0x5E5A54),
              .sunGlow = 1.0f,
              .cloudCover = 0.38f,
              .cloudColor = Color::Hex(0xD8A0A0),
              .fogColor = Color::Hex(0xC89078),
              .fogStart = 80.0f,
              .fogEnd = 540.0f,
              .shadowStrength = 0.85f,
              .groundTint = Color(0.95f, 0.88f, 0.86f)};
    p.swell = 0.12f;
    p.rimHeight = 20.0f;
    p.plateaus = {{162.6f, -162.6f, -0.7071f, 0.7071f, 34.0f, 18.0f}};
    p.hills = {{-215.0f, -30.0f, 34.0f, 26.0f}, {230.0f, 160.0f, 38.0f, 28.0f}};
    p.vantage = {.kind = VantageKind::Rise,
                 .x = -60.0f,
                 .z = 60.0f,
                 .height = 5.0f,
                 .radius = 34.0f,
                 .flatRadius = 5.0f};
    p.ground = {.lush = Color::Hex(0xD6D0C2),
                .dry = Color::Hex(0xEAE4D6),
                .high = Color::Hex(0xB8A088),
                .shore = Color::Hex(0xCFC6B4),
                .rock = Color::Hex(0xA2866E)};
    p.scatter = {.seed = 424242,
                 .groves = 4,
                 .loneTrees = 40,
                 .bushes = 110,
                 .rocks = 90,
                 .grassTufts = 160,
                 .nearTufts = 110,
                 .acacia = 0.3f,
                 .broadleaf = 0.0f,
                 .dead = 0.7f,
                 .boulders = 0.3f,
                 .grassTint = Color(1.3f, 1.05f, 0.7f),
                 .leafTint = Color(1.05f, 0.95f, 0.75f)};
    p.ambience = {.wind = 0.45f, .insects = 0.55f, .seed = 79};
    return p;
}

}  // namespace content
