/*
 * Describes one level as plain data: a Place starts from its defaults, is overwritten block by
 * block and is returned by value. Each braced block replaces the whole member, so anything it does
 * not name falls back to that type's default, not to a value set on an earlier line. Lake, hills
 * and vantage lie on the same ground, so their coordinates have to be changed with an eye to one
 * another.
 */
#include "content/level/places/Places.h"

namespace content {

// Open golden grass dotted with flat-topped acacias, a shallow waterhole beyond the
// spawn line where the lions come to drink, the hunter on a low grassy rise.
Place SavannaWaterhole() {
    using engine::Color;
    Place p;
    p.name = "Savanna Waterhole";
    // The fog starts at 110 and the nearest hill is about 139 from the vantage, so moving fogStart
    // out past that would leave the nearer hills free of haze.
    p.mood = {.name = "Golden morning",
              .sunElevation = 17.0f,
              .sunAzimuth = -34.0f,
              .sunColor = Color::Hex(0xFFD9A6),
              .sunIntensity = 1.15f,
              .ambient = Color(0.38f, 0.40f, 0.48f),
              .skyTop = Color::Hex(0x4A7EC2),
              .skyHorizon = Color::Hex(0xEBD9C0),
              .skyGround = Color::Hex(0x8C8A68),
              .sunGlow = 0.75f,
              .cloudCover = 0.32f,
              .cloudColor = Color::Hex(0xFFF1E2),
              .fogColor = Color::Hex(0xE4D8C8),
              .fogStart = 110.0f,
              .fogEnd = 640.0f,
              .shadowStrength = 0.9f,
              .groundTint = Color(1.0f, 0.98f, 0.9f)};
    p.swell = 0.7f;
    p.rimHeight = 22.0f;
    // Low, far swells; the land is flat enough to see the herd across it.
    p.hills = {{175.0f, -65.0f, 12.0f, 60.0f},
               {250.0f, 45.0f, 18.0f, 70.0f},
               {-165.0f, 115.0f, 10.0f, 55.0f},
               {-205.0f, -195.0f, 16.0f, 60.0f},
               {195.0f, 205.0f, 14.0f, 55.0f}};
    // The lake spans x from 44 to 112 and z from -36 to 12, with its centre about 136 from the
    // rise the hunter stands on.
    p.water = {.kind = WaterKind::Lake,
               .x = 78.0f,
               .z = -12.0f,
               .radiusX = 34.0f,
               .radiusZ = 24.0f,
               .depth = 1.6f,
               .deep = Color::Hex(0x4F6E6A),
               .shallow = Color::Hex(0x7A8A70)};
    p.vantage = {.kind = VantageKind::Rise, .x = -45.0f, .z = 45.0f, .height = 6.0f};
    p.ground = {.lush = Color::Hex(0x7E8A36),
                .dry = Color::Hex(0xC2A25A),
                .high = Color::Hex(0xB49A5C),
                .shore = Color::Hex(0x8A7452),
                .rock = Color::Hex(0x8C7C68),
                .dryness = 0.25f};
    p.scatter = {.seed = 20240611,
                 .groves = 30,
                 .loneTrees = 120,
                 .bushes = 150,
                 .rocks = 60,
                 .grassTufts = 520,
                 .reeds = 60,
                 .acacia = 0.92f,
                 .broadleaf = 0.05f,
                 .boulders = 0.2f,
                 .grassTint = Color(1.18f, 1.02f, 0.7f)};
    p.ambience = {
        .wind = 0.25f, .water = 0.1f, .birds = 0.45f, .insects = 0.2f, .doves = 0.5f, .seed = 11};
    return p;
}

}  // namespace content
