/*
 * Fills in one Place and returns it by value. The blocks do not depend on each other's order, and
 * whatever they leave unnamed keeps the default of its own type.
 */
#include "content/level/places/Places.h"

namespace content {

// A river swinging close in a wide bend, with trees along its banks and hyenas on
// the flats inside it; the hunter on a stand of planks above the grass.
Place RiverBend() {
    using engine::Color;
    Place p;
    p.name = "River Bend";
    // Designated initializers must follow the order in which the members are declared, so a new
    // value goes in at its declared position, not at the end.
    p.mood = {.name = "Late afternoon",
              .sunElevation = 26.0f,
              .sunAzimuth = 125.0f,
              .sunColor = Color::Hex(0xFFE0AE),
              .sunIntensity = 1.1f,
              .ambient = Color(0.37f, 0.39f, 0.47f),
              .skyTop = Color::Hex(0x3C74BE),
              .skyHorizon = Color::Hex(0xE2D6C2),
              .skyGround = Color::Hex(0x8A8A66),
              .sunGlow = 0.6f,
              .cloudCover = 0.4f,
              .cloudColor = Color::Hex(0xFFF0DC),
              .fogColor = Color::Hex(0xD9D3C4),
              .fogStart = 120.0f,
              .fogEnd = 650.0f,
              .shadowStrength = 0.95f,
              .groundTint = Color(1.0f, 0.96f, 0.86f)};
    p.swell = 0.9f;
    p.rimHeight = 32.0f;
    // Seen from the vantage at (-38, 38), these hills stand about 149 to 288 away, past the fog's
    // start at 120 and well short of its end at 650.
    p.hills = {{175.0f, -65.0f, 26.0f, 55.0f},   {95.0f, -175.0f, 21.0f, 50.0f},
               {250.0f, 45.0f, 30.0f, 60.0f},    {-165.0f, 115.0f, 18.0f, 55.0f},
               {-205.0f, -195.0f, 20.0f, 55.0f}, {195.0f, 205.0f, 22.0f, 50.0f}};
    // A river is shaped by offset, slant, wiggle and bend; the centre and radii that a lake names
    // stay at their defaults here.
    p.water = {
        .kind = WaterKind::River, .offset = 88.0f, .slant = 0.05f, .wiggle = 6.0f, .bend = 48.0f};
    p.vantage = {.kind = VantageKind::TreeStand, .x = -38.0f, .z = 38.0f, .height = 5.0f};
    p.ground = {.lush = Color::Hex(0x4C7A2A),
                .dry = Color::Hex(0x9C9A4A),
                .high = Color::Hex(0x8E9448),
                .shore = Color::Hex(0x7A6A4E),
                .rock = Color::Hex(0x7D776C)};
    p.scatter = {.seed = 99182,
                 .groves = 80,
                 .loneTrees = 90,
                 .bushes = 190,
                 .rocks = 90,
                 .grassTufts = 460,
                 .reeds = 90,
                 .acacia = 0.45f,
                 .broadleaf = 0.45f,
                 .boulders = 0.2f};
    p.ambience = {.wind = 0.15f, .water = 0.7f, .birds = 0.35f, .frogs = 0.25f, .seed = 37};
    return p;
}

}  // namespace content
