#include "content/level/TerrainShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/level/LevelLayout.h"

namespace content {
namespace {

constexpr float kInvSqrt2 = 0.70710678f;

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

float Hills(float x, float z) {
    float h = 0.0f;
    for (const Hill& hill : LevelLayout::kHills) {
        const float dx = x - hill.x, dz = z - hill.z;
        h += hill.height * std::exp(-(dx * dx + dz * dz) / (hill.radius * hill.radius));
    }
    return h;
}

float PlayerRise(float x, float z) {
    const float d = std::hypot(x - LevelLayout::kPlayerX, z - LevelLayout::kPlayerZ);
    return LevelLayout::kRiseHeight *
           (1.0f - SmoothStep01(LevelLayout::kRiseFlatRadius, LevelLayout::kRiseRadius, d));
}

// The edge of the map rises into a ring of hills so the world ends in a skyline,
// not a cliff; uneven so it does not read as a wall.
float Rim(float x, float z) {
    const float m = std::max(std::abs(x), std::abs(z));
    const float wobble = 0.75f + 0.25f * std::sin(x * 0.031f + 0.7f) * std::cos(z * 0.029f);
    return 30.0f * wobble * SmoothStep01(215.0f, 310.0f, m);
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

float TerrainShape::Along(float x, float z) {
    return (x + z) * kInvSqrt2;
}
float TerrainShape::Across(float x, float z) {
    return (x - z) * kInvSqrt2;
}

engine::Vector3 TerrainShape::FromAlongAcross(float along, float across, float y) {
    return {(along + across) * kInvSqrt2, y, (along - across) * kInvSqrt2};
}

float TerrainShape::RiverCentre(float along) {
    // Runs across the view at a slant: nearest on the player's right front, far off
    // behind the hills on the left.
    return 92.0f + 0.3f * along + 14.0f * std::sin(along * 0.018f) +
           6.0f * std::sin(along * 0.047f + 1.0f);
}

float TerrainShape::RiverWaterLevel(float along) {
    return -0.2f - 0.004f * along;
}

float TerrainShape::RiverDistance(float x, float z) {
    return std::abs(Across(x, z) - RiverCentre(Along(x, z)));
}

float TerrainShape::Height(float x, float z) {
    const float ground = Meadow(x, z) + Hills(x, z) + PlayerRise(x, z) + Rim(x, z);
    const float along = Along(x, z);
    const float d = RiverDistance(x, z);
    // The land settles into a broad valley before the banks drop to the bed, so the
    // water lies flat across even where a hill slopes toward it; the valley also
    // cuts through the rim, so the river leaves the map instead of pooling.
    const float bankTop = RiverWaterLevel(along) + (kRiverDepth - 2.0f);
    const float valley = 1.0f - SmoothStep01(kRiverHalfWidth + kRiverBankWidth,
                                             kRiverHalfWidth + kRiverBankWidth + 32.0f, d);
    const float bed = 1.0f - SmoothStep01(kRiverHalfWidth, kRiverHalfWidth + kRiverBankWidth, d);
    return ground + (bankTop - ground) * valley - kRiverDepth * bed;
}

engine::HeightfieldDef TerrainShape::Grid() {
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
    def.colorize = [o](const engine::Vector3& p, const engine::Vector3& n) {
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

engine::Color TerrainShape::GroundColor(const engine::Vector3& p, const engine::Vector3& n) {
    using engine::Color;
    // Broad patches of lush and sun-dried grass, a few tens of metres across.
    const float patch = 0.5f + 0.5f * std::sin(p.x * 0.019f + p.z * 0.011f) *
                                   std::cos(p.z * 0.023f - p.x * 0.007f + 0.8f);
    const float fine = 0.5f + 0.5f * std::sin(p.x * 0.13f + 0.4f) * std::sin(p.z * 0.11f);
    const Color lush = Color::Hex(0x4C7A2A), dry = Color::Hex(0x9C9A4A);
    Color c = Color::Lerp(lush, dry, std::clamp(patch * 0.85f + fine * 0.25f - 0.1f, 0.0f, 1.0f));
    // Higher ground dries out and pales.
    c = Color::Lerp(c, Color::Hex(0x8E9448), SmoothStep01(8.0f, 30.0f, p.y) * 0.5f);
    // Mud and pebbles where the banks drop to the water.
    const float d = RiverDistance(p.x, p.z);
    c = Color::Lerp(Color::Hex(0x7A6A4E), c,
                    SmoothStep01(kRiverHalfWidth + 4.0f, kRiverHalfWidth + kRiverBankWidth, d));
    // Slopes too steep for grass show rock.
    c = Color::Lerp(Color::Hex(0x7D776C), c, SmoothStep01(0.6f, 0.76f, n.y));
    const float speckle = 0.92f + 0.16f * Hash(p.x, p.z);
    return {c.r * speckle, c.g * speckle, c.b * speckle, 1.0f};
}

}  // namespace content
