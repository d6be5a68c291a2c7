// Place: the land of one level, as data: the shape of the ground (swells, hills,
// ridges, a gorge, high ground ending in a cliff), its water (a river, a lake or
// none), the vantage point the hunter stands on, the colours of the ground, what
// grows there, the sound bed under the hunt and the light of its mood. The hunting
// scene builds the place of the level in play; each level's table is its own file
// under places/.
#pragma once

#include <cstdint>
#include <vector>

#include "content/level/LevelMood.h"
#include "engine/base/Color.h"
#include "engine/math/Math.h"

namespace content {

struct Hill {
    float x, z;    // centre, metres
    float height;  // metres above the land around it
    float radius;  // distance at which it has fallen to about a third
};

// A long bank of high ground between two points, falling off to about a third
// `width` metres from its line.
struct Ridge {
    float x0, z0, x1, z1;
    float height;
    float width;
};

// A steep-sided cut between two points: a flat floor `floorHalfWidth` either side
// of its line, walls `wall` metres wide, `depth` metres below the land.
struct Gorge {
    float x0, z0, x1, z1;
    float depth;
    float floorHalfWidth;
    float wall;
};

// High ground on one side of a line that ends in a cliff: the land behind the
// line through (x, z) rises `height` metres, over `edge` metres. (nx, nz) points
// from the high ground out over the drop.
struct Plateau {
    float x, z;
    float nx, nz;
    float height;
    float edge;
};

enum class WaterKind { None, River, Lake };

struct WaterDef {
    WaterKind kind = WaterKind::None;
    // A river's middle, as an across coordinate of the spawn diagonal (see
    // TerrainShape::Across) at each along coordinate: offset + slant × along, two
    // wiggles, and a bend that pulls it `bend` metres toward the player near along 0.
    float offset = 92.0f;
    float slant = 0.3f;
    float wiggle = 14.0f;
    float bend = 0.0f;
    // A lake: centre and half-axes of its shore, metres.
    float x = 0.0f, z = 0.0f, radiusX = 0.0f, radiusZ = 0.0f;
    float depth = 3.4f;  // of the bed below the water
    engine::Color deep = engine::Color::Hex(0x2F5F78);
    engine::Color shallow = engine::Color::Hex(0x4D8096);
};

enum class VantageKind { Rise, Rock, TreeStand, CliffEdge };

// Where the hunter stands and first looks.
struct VantageDef {
    VantageKind kind = VantageKind::Rise;
    float x = -45.0f, z = 45.0f;
    // Rise and Rock: the mound's height and the radius where it meets the land
    // (a rock is steep and bare); TreeStand: the height of its platform.
    float height = 6.0f;
    float radius = 28.0f;
    float flatRadius = 4.5f;                 // the flat top stood on
    engine::Vector3 look{8.0f, 0.0f, 8.0f};  // the first view turns toward it
};

// The ground's own colours, before the light.
struct GroundPalette {
    engine::Color lush = engine::Color::Hex(0x4C7A2A);
    engine::Color dry = engine::Color::Hex(0x9C9A4A);
    engine::Color high = engine::Color::Hex(0x8E9448);  // what high ground pales toward
    engine::Color shore = engine::Color::Hex(0x7A6A4E);
    engine::Color rock = engine::Color::Hex(0x7D776C);
    float dryness = 0.0f;  // shifts the patches toward `dry` (-1..1)
};

// What grows on the place and how thickly: trees in groves and alone, bushes,
// rocks and grass. The same seed gives the same land on every run.
struct ScatterDef {
    uint32_t seed = 20240611;
    int groves = 70;
    int loneTrees = 90;
    int bushes = 170;
    int rocks = 110;
    int grassTufts = 450;
    // Tufts on the vantage point, so the ground at the hunter's feet reads as grass.
    int nearTufts = 140;
    int reeds = 0;  // clumps along the water's edge
    // Species on open ground (the rest are conifers); high ground and the water's
    // edge keep their own mix. Dead trees stand bare among them.
    float acacia = 0.65f;
    float broadleaf = 0.2f;
    float dead = 0.0f;
    float boulders = 0.25f;  // share of rocks that are boulders
    engine::Color grassTint = engine::Color::White();
    engine::Color leafTint = engine::Color::White();
};

// The loop of sound under the hunt: how much of each layer it holds (0..1).
struct AmbienceDef {
    float wind = 0.3f;     // a breeze in gusts
    float water = 0.0f;    // a river running or ripples lapping
    float birds = 0.0f;    // songbirds calling now and then
    float insects = 0.0f;  // cicadas or crickets
    float frogs = 0.0f;
    float doves = 0.0f;  // low cooing calls
    uint32_t seed = 1;
};

struct Place {
    const char* name = "";  // as the level selection names it
    LevelMood mood{};
    float swell = 1.0f;       // scale of the land's gentle undulation
    float rimHeight = 30.0f;  // the hills that close the map
    std::vector<Hill> hills{};
    std::vector<Ridge> ridges{};
    std::vector<Gorge> gorges{};
    std::vector<Plateau> plateaus{};
    WaterDef water{};
    VantageDef vantage{};
    GroundPalette ground{};
    ScatterDef scatter{};
    AmbienceDef ambience{};

    static constexpr int kCount = 7;
    // The place of a level; numbers outside 0..6 wrap like the moods.
    static const Place& For(int level);
};

}  // namespace content
