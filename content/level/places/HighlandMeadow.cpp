/*
 * Builds one place purely as data and returns it by value. TerrainShape turns the numbers into
 * ground: swell, hills and rim are summed, the vantage mound is added, and the lake is cut last,
 * so it overrides the land beneath it. TerrainShape keeps only a reference, so the returned Place
 * must be stored where it outlives that shape.
 */
#include "content/level/places/Places.h"

namespace content {

// Rolling wet upland in bright green under high hills, a tarn in a hollow and a
// granite tor for the hunter, where lions roam the open grass after the rain.
Place HighlandMeadow() {
    using engine::Color;
    Place p;
    p.name = "Highland Meadow";
    p.mood = {.name = "After the rain",
              .sunElevation = 34.0f,
              .sunAzimuth = -75.0f,
              .sunColor = Color::Hex(0xFFF0D8),
              .sunIntensity = 1.0f,
              .ambient = Color(0.40f, 0.43f, 0.50f),
              .skyTop = Color::Hex(0x3F6EA8),
              .skyHorizon = Color::Hex(0xC6D2DA),
              .skyGround = Color::Hex(0x6E7E62),
              .sunGlow = 0.5f,
              .cloudCover = 0.62f,
              .cloudColor = Color::Hex(0xE6E9EE),
              .fogColor = Color::Hex(0xC0CCD2),
              .fogStart = 90.0f,
              .fogEnd = 600.0f,
              .shadowStrength = 0.9f,
              .groundTint = Color(0.86f, 1.04f, 0.86f)};
    p.swell = 2.0f;
    p.rimHeight = 55.0f;
    // Hills are Gaussian bumps that add up, so the radius is where 37% of the height remains, not
    // the foot: the first still adds about 12.5 m at 55 m from its centre.
    p.hills = {{190.0f, -20.0f, 34.0f, 55.0f},  {90.0f, -200.0f, 30.0f, 50.0f},
               {240.0f, 150.0f, 40.0f, 60.0f},  {-150.0f, 150.0f, 24.0f, 50.0f},
               {-220.0f, -80.0f, 30.0f, 55.0f}, {-200.0f, -220.0f, 36.0f, 55.0f},
               {60.0f, 170.0f, 12.0f, 35.0f},   {-120.0f, -130.0f, 8.0f, 30.0f}};
    p.water = {.kind = WaterKind::Lake,
               .x = -8.0f,
               .z = -82.0f,
               .radiusX = 26.0f,
               .radiusZ = 18.0f,
               .depth = 2.5f,
               .deep = Color::Hex(0x2E5268),
               .shallow = Color::Hex(0x4F7688)};
    // The mound is flat for 3.5 m and gone at 18 m. A rock's square-root profile keeps about 7.1 m
    // halfway, at 10.75 m, where a rise would keep 5 m.
    p.vantage = {.kind = VantageKind::Rock,
                 .x = -52.0f,
                 .z = 52.0f,
                 .height = 10.0f,
                 .radius = 18.0f,
                 .flatRadius = 3.5f};
    p.ground = {.lush = Color::Hex(0x58803E),
                .dry = Color::Hex(0x8A9A5A),
                .high = Color::Hex(0x6E8A50),
                .shore = Color::Hex(0x5E5A44),
                .rock = Color::Hex(0x84807A),
                .dryness = -0.3f};
    p.scatter = {.seed = 60606,
                 .groves = 40,
                 .loneTrees = 40,
                 .bushes = 170,
                 .rocks = 150,
                 .grassTufts = 600,
                 .reeds = 40,
                 .acacia = 0.0f,
                 .broadleaf = 0.35f,
                 .boulders = 0.4f,
                 .grassTint = Color(0.9f, 1.05f, 0.9f)};
    p.ambience = {.wind = 0.5f, .water = 0.3f, .birds = 0.45f, .frogs = 0.15f, .seed = 67};
    return p;
}

}  // namespace content
