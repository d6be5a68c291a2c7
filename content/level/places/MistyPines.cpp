/*
 * Fills in and returns the Place for a wooded pond. Unlike a rock or rise, its vantage leaves the
 * ground unchanged: TerrainShape adds the stand's height only when asked where the hunter stands,
 * and VantageProps builds the platform to match.
 */
#include "content/level/places/Places.h"

namespace content {

// Dark pine forest over rolling ground with a still pond in a clearing, where a
// rhino browses in the mist; the hunter up a stand among the first trees.
Place MistyPines() {
    using engine::Color;
    Place p;
    p.name = "Misty Pines";
    p.mood = {.name = "Overcast",
              .sunElevation = 48.0f,
              .sunAzimuth = -120.0f,
              .sunColor = Color::Hex(0xDCE0E6),
              .sunIntensity = 0.45f,
              .ambient = Color(0.58f, 0.60f, 0.64f),
              .skyTop = Color::Hex(0x7C8796),
              .skyHorizon = Color::Hex(0xB8BEC4),
              .skyGround = Color::Hex(0x7A8070),
              .sunGlow = 0.15f,
              .cloudCover = 0.92f,
              .cloudColor = Color::Hex(0xA9AEB5),
              .fogColor = Color::Hex(0xA9B0B6),
              .fogStart = 55.0f,
              .fogEnd = 470.0f,
              .shadowStrength = 0.4f,
              .groundTint = Color(0.92f, 0.98f, 0.92f)};
    p.swell = 1.4f;
    p.rimHeight = 38.0f;
    p.hills = {{170.0f, -40.0f, 22.0f, 60.0f},  {60.0f, -190.0f, 26.0f, 60.0f},
               {-170.0f, 120.0f, 20.0f, 55.0f}, {-210.0f, -120.0f, 24.0f, 60.0f},
               {180.0f, 200.0f, 24.0f, 55.0f},  {-40.0f, 210.0f, 18.0f, 45.0f}};
    // Inside the shoreline the land is fully replaced, so nearby hills cannot tilt the pond. The
    // hill at (170, -40) alone would stand about 6 m high on the east shore (102, -42); the hollow
    // brings that to roughly 0.2 m, just above the water level of -0.3 m.
    p.water = {.kind = WaterKind::Lake,
               .x = 72.0f,
               .z = -42.0f,
               .radiusX = 30.0f,
               .radiusZ = 22.0f,
               .depth = 2.0f,
               .deep = Color::Hex(0x34484E),
               .shallow = Color::Hex(0x56686A)};
    // No radius or flatRadius is needed, since only a rise or rock raises a mound. The 6 m sets
    // both the platform's level and the hunter's height over the ground.
    p.vantage = {.kind = VantageKind::TreeStand, .x = -50.0f, .z = 50.0f, .height = 6.0f};
    // Half the dryness, here 0.05, is added to the lush-to-dry blend before it is clamped.
    p.ground = {.lush = Color::Hex(0x3E5A2E),
                .dry = Color::Hex(0x6E6440),
                .high = Color::Hex(0x4A5A36),
                .shore = Color::Hex(0x5A5040),
                .rock = Color::Hex(0x6A6C68),
                .dryness = 0.1f};
    p.scatter = {.seed = 31337,
                 .groves = 110,
                 .loneTrees = 110,
                 .bushes = 150,
                 .rocks = 80,
                 .grassTufts = 380,
                 .reeds = 40,
                 .acacia = 0.0f,
                 .broadleaf = 0.12f,
                 .boulders = 0.3f,
                 .grassTint = Color(0.85f, 0.95f, 0.85f)};
    p.ambience = {.wind = 0.45f, .birds = 0.25f, .doves = 0.35f, .seed = 53};
    return p;
}

}  // namespace content
