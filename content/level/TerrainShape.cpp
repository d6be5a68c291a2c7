#include "content/level/TerrainShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {
namespace {

constexpr float kInvSqrt2 = 0.70710678f;
constexpr float kFar = 1e6f;

float SmoothStep01(float edge0, float edge1, float v) {
    const float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A few long sine waves: gentle swells of a metre or two, never a pit or a spike.
float Meadow(float x, float z) {
    return 1.4f * std::sin(x * 0.027f + 0.3f) * std::cos(z * 0.024f) +
           0.8f * std::sin((x + z) * 0.043f + 1.1f) +
           0.35f * std::sin(x * 0.088f) * std::sin(z * 0.073f + 0.5f);
}

float Features(const Place& place, float x, float z) {
    float h = 0.0f;
    for (const Hill& hill : place.hills) {
        const float dx = x - hill.x, dz = z - hill.z;
        h += hill.height * std::exp(-(dx * dx + dz * dz) / (hill.radius * hill.radius));
    }
    for (const Ridge& r : place.ridges) {
        const float d = TerrainShape::SegmentDistance(x, z, r.x0, r.z0, r.x1, r.z1) / r.width;
        // A little unevenness along the crest, so a ridge is not a rail.
        const float crest = 1.0f + 0.12f * std::sin(x * 0.021f + z * 0.017f);
        h += r.height * crest * std::exp(-d * d);
    }
    for (const Plateau& p : place.plateaus) {
        const float s = (x - p.x) * p.nx + (z - p.z) * p.nz;
        h += p.height * (1.0f - SmoothStep01(-p.edge * 0.5f, p.edge * 0.5f, s));
    }
    return h;
}

float Mound(const VantageDef& v, float x, float z) {
    if (v.kind != VantageKind::Rise && v.kind != VantageKind::Rock) return 0.0f;
    const float d = std::hypot(x - v.x, z - v.z);
    // A rock is steep-sided (the slope shows bare stone); a rise rounds off.
    const float t = 1.0f - SmoothStep01(v.flatRadius, v.radius, d);
    return v.height * (v.kind == VantageKind::Rock ? std::sqrt(t) : t);
}

// The edge of the map rises into a ring of hills so the world ends in a skyline,
// not a cliff; uneven so it does not read as a wall.
float Rim(float height, float x, float z) {
    const float m = std::max(std::abs(x), std::abs(z));
    const float wobble = 0.75f + 0.25f * std::sin(x * 0.031f + 0.7f) * std::cos(z * 0.029f);
    return height * wobble * SmoothStep01(215.0f, 310.0f, m);
}

// Cheap repeatable hash for speckling the grass colour per vertex.
float Hash(float x, float z) {
    const auto xi = static_cast<uint32_t>(static_cast<int32_t>(std::floor(x * 4.0f)));
    const auto zi = static_cast<uint32_t>(static_cast<int32_t>(std::floor(z * 4.0f)));
    uint32_t h = xi * 374761393u + zi * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

}  // namespace

float TerrainShape::SegmentDistance(float x, float z, float x0, float z0, float x1, float z1) {
    const float dx = x1 - x0, dz = z1 - z0;
    const float len2 = dx * dx + dz * dz;
    const float t =
        len2 > 0.0f ? std::clamp(((x - x0) * dx + (z - z0) * dz) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(x - (x0 + t * dx), z - (z0 + t * dz));
}

float TerrainShape::Along(float x, float z) {
    return (x + z) * kInvSqrt2;
}
float TerrainShape::Across(float x, float z) {
    return (x - z) * kInvSqrt2;
}

engine::Vector3 TerrainShape::FromAlongAcross(float along, float across, float y) {
    return {(along + across) * kInvSqrt2, y, (along - across) * kInvSqrt2};
}

float TerrainShape::RiverCentre(float along) const {
    // Runs across the view at a slant, with two wiggles and maybe a bend toward
    // the hunter in front of them.
    const WaterDef& w = place_.water;
    const float bend = along / 110.0f;
    return w.offset + w.slant * along + w.wiggle * std::sin(along * 0.018f) +
           w.wiggle * 0.43f * std::sin(along * 0.047f + 1.0f) - w.bend * std::exp(-bend * bend);
}

float TerrainShape::RiverWaterLevel(float along) const {
    return -0.2f - 0.004f * along;
}

float TerrainShape::RiverDistance(float x, float z) const {
    if (!HasRiver()) return kFar;
    return std::abs(Across(x, z) - RiverCentre(Along(x, z)));
}

float TerrainShape::LakeDistance(float x, float z) const {
    if (!HasLake()) return kFar;
    const WaterDef& w = place_.water;
    const float dx = (x - w.x) / w.radiusX, dz = (z - w.z) / w.radiusZ;
    return std::sqrt(dx * dx + dz * dz);
}

float TerrainShape::ShoreDistance(float x, float z) const {
    if (HasRiver()) return RiverDistance(x, z) - kRiverHalfWidth;
    if (HasLake())
        return (LakeDistance(x, z) - 1.0f) * std::min(place_.water.radiusX, place_.water.radiusZ);
    return kFar;
}

float TerrainShape::Land(float x, float z) const {
    float h = place_.swell * Meadow(x, z) + Features(place_, x, z) + Rim(place_.rimHeight, x, z);
    for (const Gorge& g : place_.gorges) {
        const float d = TerrainShape::SegmentDistance(x, z, g.x0, g.z0, g.x1, g.z1);
        h -= g.depth * (1.0f - SmoothStep01(g.floorHalfWidth, g.floorHalfWidth + g.wall, d));
    }
    return h + Mound(place_.vantage, x, z);
}

float TerrainShape::Height(float x, float z) const {
    const float ground = Land(x, z);
    if (HasRiver()) {
        const float along = Along(x, z);
        const float d = RiverDistance(x, z);
        // The land settles into a broad valley before the banks drop to the bed, so the
        // water lies flat across even where a hill slopes toward it; the valley also
        // cuts through the rim, so the river leaves the map instead of pooling.
        const float depth = place_.water.depth;
        const float bankTop = RiverWaterLevel(along) + (depth - 2.0f);
        const float valley = 1.0f - SmoothStep01(kRiverHalfWidth + kRiverBankWidth,
                                                 kRiverHalfWidth + kRiverBankWidth + 32.0f, d);
        const float bed =
            1.0f - SmoothStep01(kRiverHalfWidth, kRiverHalfWidth + kRiverBankWidth, d);
        return ground + (bankTop - ground) * valley - depth * bed;
    }
    if (HasLake()) {
        // A bowl: the land eases down to just above the water around the shore, then
        // shelves to the bed, so the water lies flat in a hollow of its own.
        const float d = LakeDistance(x, z);
        const float rim = kLakeLevel + 0.6f;
        const float hollow = 1.0f - SmoothStep01(1.0f, 1.9f, d);
        const float bed = 1.0f - SmoothStep01(0.55f, 1.05f, d);
        return ground + (rim - ground) * hollow - (place_.water.depth + 0.6f) * bed;
    }
    return ground;
}

engine::Vector3 TerrainShape::Vantage() const {
    const VantageDef& v = place_.vantage;
    const float stand = v.kind == VantageKind::TreeStand ? v.height : 0.0f;
    return {v.x, Height(v.x, v.z) + stand, v.z};
}

engine::HeightfieldDef TerrainShape::Grid() const {
    engine::HeightfieldDef def;
    def.samplesX = kSamples;
    def.samplesZ = kSamples;
    def.cellSize = kCell;
    def.heights.resize(static_cast<size_t>(kSamples) * kSamples);
    const engine::Vector3 o = GridOrigin();
    for (int z = 0; z < kSamples; ++z)
        for (int x = 0; x < kSamples; ++x)
            def.heights[static_cast<size_t>(z) * kSamples + x] =
                Height(o.x + static_cast<float>(x) * kCell, o.z + static_cast<float>(z) * kCell);
    // The mesh is built relative to the grid's corner; the colours follow the world.
    def.colorize = [o, this](const engine::Vector3& p, const engine::Vector3& n) {
        return GroundColor(p + o, n);
    };
    return def;
}

float TerrainShape::GridHeight(const engine::HeightfieldDef& grid, float x, float z) {
    const engine::Vector3 o = GridOrigin();
    const float gx =
        std::clamp((x - o.x) / grid.cellSize, 0.0f, static_cast<float>(grid.samplesX - 1) - 1e-4f);
    const float gz =
        std::clamp((z - o.z) / grid.cellSize, 0.0f, static_cast<float>(grid.samplesZ - 1) - 1e-4f);
    const int ix = static_cast<int>(gx), iz = static_cast<int>(gz);
    const float fx = gx - static_cast<float>(ix), fz = gz - static_cast<float>(iz);
    const float ha = grid.HeightAt(ix, iz), hb = grid.HeightAt(ix + 1, iz);
    const float hc = grid.HeightAt(ix + 1, iz + 1), hd = grid.HeightAt(ix, iz + 1);
    // The mesh splits each cell along its (x, z) to (x + 1, z + 1) diagonal.
    if (fx >= fz) return ha + (hb - ha) * fx + (hc - hb) * fz;
    return ha + (hd - ha) * fz + (hc - hd) * fx;
}

engine::Color TerrainShape::GroundColor(const engine::Vector3& p, const engine::Vector3& n,
                                        bool speckle) const {
    using engine::Color;
    const GroundPalette& g = place_.ground;
    // Broad patches of lush and sun-dried grass, a few tens of metres across.
    const float patch = 0.5f + 0.5f * std::sin(p.x * 0.019f + p.z * 0.011f) *
                                   std::cos(p.z * 0.023f - p.x * 0.007f + 0.8f);
    const float fine = 0.5f + 0.5f * std::sin(p.x * 0.13f + 0.4f) * std::sin(p.z * 0.11f);
    Color c =
        Color::Lerp(g.lush, g.dry,
                    std::clamp(patch * 0.85f + fine * 0.25f - 0.1f + g.dryness * 0.5f, 0.0f, 1.0f));
    // Higher ground dries out and pales.
    c = Color::Lerp(c, g.high, SmoothStep01(8.0f, 30.0f, p.y) * 0.5f);
    // Mud and pebbles where the banks drop to the water.
    c = Color::Lerp(g.shore, c, SmoothStep01(4.0f, kRiverBankWidth, ShoreDistance(p.x, p.z)));
    // Slopes too steep for grass show rock.
    c = Color::Lerp(g.rock, c, SmoothStep01(0.6f, 0.76f, n.y));
    const float grain = speckle ? 0.92f + 0.16f * Hash(p.x, p.z) : 1.0f;
    return {c.r * grain, c.g * grain, c.b * grain, 1.0f};
}

}  // namespace content
