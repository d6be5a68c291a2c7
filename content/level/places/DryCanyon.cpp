#include "content/level/places/Places.h"

namespace content {

// A canyon floor of red sand and boulders cut by a dry wash, walled in by a far
// escarpment; the hunter on the near rim, looking down on the tigers' ground.
Place DryCanyon() {
    using engine::Color;
    Place p;
    p.name = "Dry Canyon";
    p.mood = {.name = "Hazy heat",
              .sunElevation = 24.0f,
              .sunAzimuth = 30.0f,
              .sunColor = Color::Hex(0xFFECC8),
              .sunIntensity = 1.05f,
              .ambient = Color(0.40f, 0.40f, 0.42f),
              .skyTop = Color::Hex(0x6E92BE),
              .skyHorizon = Color::Hex(0xE8E0CE),
              .skyGround = Color::Hex(0x9A9274),
              .sunGlow = 0.95f,
              .cloudCover = 0.15f,
              .cloudColor = Color::Hex(0xF4EEE4),
              .fogColor = Color::Hex(0xE0DACB),
              .fogStart = 60.0f,
              .fogEnd = 480.0f,
              .shadowStrength = 1.0f,
              .groundTint = Color(1.08f, 0.97f, 0.78f)};
    p.swell = 0.6f;
    p.rimHeight = 36.0f;
    // The near rim runs along the diagonal 120 m on the hunter's side, the far wall
    // 185 m beyond it; both are lines of constant across (see TerrainShape).
    p.plateaus = {{-84.85f, 84.85f, 0.7071f, -0.7071f, 18.0f, 8.0f},
                  {130.8f, -130.8f, -0.7071f, 0.7071f, 46.0f, 34.0f}};
    p.gorges = {{-190.9f, -261.6f, 261.6f, 190.9f, 5.0f, 7.0f, 6.0f}};
    p.hills = {{40.0f, -150.0f, 9.0f, 22.0f}, {-160.0f, -60.0f, 7.0f, 18.0f}};
    p.vantage = {.kind = VantageKind::CliffEdge,
                 .x = -89.1f,
                 .z = 89.1f,
                 .height = 0.0f,
                 .radius = 0.0f,
                 .flatRadius = 5.0f};
    p.ground = {.lush = Color::Hex(0xA8804E),
                .dry = Color::Hex(0xC99A62),
                .high = Color::Hex(0xB07A52),
                .shore = Color::Hex(0x9A7050),
                .rock = Color::Hex(0x9A5A3C),
                .dryness = 0.3f};
    p.scatter = {.seed = 5150,
                 .groves = 12,
                 .loneTrees = 60,
                 .bushes = 60,
                 .rocks = 100,
                 .grassTufts = 260,
                 .nearTufts = 60,
                 .acacia = 0.45f,
                 .broadleaf = 0.0f,
                 .dead = 0.55f,
                 .boulders = 0.55f,
                 .grassTint = Color(1.3f, 1.0f, 0.62f),
                 .leafTint = Color(1.1f, 1.0f, 0.7f)};
    p.ambience = {.wind = 0.7f, .birds = 0.05f, .insects = 0.3f, .seed = 41};
    return p;
}

}  // namespace content
