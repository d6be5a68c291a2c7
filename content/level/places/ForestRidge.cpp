#include "content/level/places/Places.h"

namespace content {

// A green valley between two long ridges under broadleaf forest, where the
// gorillas come out into the clearing; the hunter on a rocky knoll of one flank.
Place ForestRidge() {
    using engine::Color;
    Place p;
    p.name = "Forest Ridge";
    p.mood = {.name = "Bright noon",
              .sunElevation = 66.0f,
              .sunAzimuth = 150.0f,
              .sunColor = Color::Hex(0xFFF8EC),
              .sunIntensity = 1.1f,
              .ambient = Color(0.42f, 0.45f, 0.52f),
              .skyTop = Color::Hex(0x2C68B8),
              .skyHorizon = Color::Hex(0xBBD5EA),
              .skyGround = Color::Hex(0x8C9470),
              .sunGlow = 0.5f,
              .cloudCover = 0.22f,
              .cloudColor = Color::Hex(0xFFFFFF),
              .fogColor = Color::Hex(0xC5D8E6),
              .fogStart = 150.0f,
              .fogEnd = 720.0f,
              .shadowStrength = 1.0f,
              .groundTint = Color(1.02f, 1.0f, 0.94f)};
    p.swell = 1.0f;
    p.rimHeight = 40.0f;
    // The far ridge beyond the spawn line and the near one behind the hunter, both
    // along the diagonal, with a saddle in the far one.
    p.ridges = {{-92.0f, -262.0f, 262.0f, 92.0f, 38.0f, 42.0f},
                {-283.0f, -71.0f, 71.0f, 283.0f, 26.0f, 40.0f}};
    p.hills = {{110.0f, -110.0f, -14.0f, 40.0f}, {-150.0f, -40.0f, 12.0f, 45.0f}};
    p.vantage = {.kind = VantageKind::Rock,
                 .x = -62.0f,
                 .z = 62.0f,
                 .height = 9.0f,
                 .radius = 17.0f,
                 .flatRadius = 3.5f};
    p.ground = {.lush = Color::Hex(0x4A7032),
                .dry = Color::Hex(0x7A8644),
                .high = Color::Hex(0x46692C),
                .shore = Color::Hex(0x6A5A40),
                .rock = Color::Hex(0x6E6A62),
                .dryness = -0.2f};
    p.scatter = {.seed = 7731,
                 .groves = 120,
                 .loneTrees = 70,
                 .bushes = 220,
                 .rocks = 90,
                 .grassTufts = 420,
                 .acacia = 0.05f,
                 .broadleaf = 0.85f,
                 .boulders = 0.35f,
                 .leafTint = Color(0.9f, 1.05f, 0.9f)};
    p.ambience = {.wind = 0.2f, .birds = 0.8f, .insects = 0.3f, .seed = 23};
    return p;
}

}  // namespace content
