#include "content/level/PropScatter.h"

#include <cmath>

#include "content/level/LevelLayout.h"
#include "content/level/TerrainShape.h"
#include "engine/core/Random.h"

namespace content {
namespace {

using engine::Color;
using engine::RandomGenerator;
using engine::Vector3;

constexpr float kInner = 280.0f;  // props stop short of the map's edge

float DistanceToPlayer(float x, float z) {
    return std::hypot(x - LevelLayout::kPlayerX, z - LevelLayout::kPlayerZ);
}

bool NearRiver(float x, float z, float margin) {
    return TerrainShape::RiverDistance(x, z) <
           TerrainShape::kRiverHalfWidth + TerrainShape::kRiverBankWidth + margin;
}

// Between the player and the spawn line the meadow stays open so animals can be
// seen; only its far sides get trees.
bool InView(float x, float z) {
    const float across = TerrainShape::Across(x, z), along = TerrainShape::Along(x, z);
    return across > -75.0f && across < 30.0f && std::abs(along) < 95.0f;
}

Color Tint(RandomGenerator& rng, float spread) {
    const float v = 1.0f + rng.Range(-spread, spread);
    const float warm = rng.Range(-spread, spread) * 0.5f;
    return {v + warm, v, v - warm, 1.0f};
}

PropKind TreeSpeciesAt(float x, float z, RandomGenerator& rng, const ScatterDef& def) {
    const float h = TerrainShape::Height(x, z);
    if (h > 9.0f) return rng.Value() < 0.8f ? PropKind::Conifer : PropKind::Broadleaf;
    if (NearRiver(x, z, 25.0f)) return rng.Value() < 0.75f ? PropKind::Broadleaf : PropKind::Acacia;
    const float r = rng.Value();
    return r < def.acacia
               ? PropKind::Acacia
               : (r < def.acacia + def.broadleaf ? PropKind::Broadleaf : PropKind::Conifer);
}

void Place(std::vector<PropPlacement>& out, PropKind kind, float x, float z, RandomGenerator& rng,
           float scaleMin, float scaleMax, float tintSpread) {
    // Sunk a little so no prop shows a gap under its base on a slope.
    const float y = TerrainShape::Height(x, z) - 0.15f;
    out.push_back({kind, Vector3(x, y, z), rng.Range(0.0f, 360.0f), rng.Range(scaleMin, scaleMax),
                   Tint(rng, tintSpread)});
}

}  // namespace

bool PropScatter::TreeAllowed(float x, float z) {
    if (std::abs(x) > kInner || std::abs(z) > kInner) return false;
    if (NearRiver(x, z, 3.0f)) return false;
    if (DistanceToPlayer(x, z) < LevelLayout::kRiseRadius + 6.0f) return false;
    if (std::abs(TerrainShape::Across(x, z)) < 8.0f && std::abs(TerrainShape::Along(x, z)) < 150.0f)
        return false;
    return !InView(x, z);
}

std::vector<PropPlacement> PropScatter::Scatter(const ScatterDef& def) {
    RandomGenerator rng(def.seed);
    std::vector<PropPlacement> out;
    out.reserve(1600);

    // Groves: trees grow in clumps, with bushes in their shade.
    for (int g = 0; g < def.groves; ++g) {
        const float cx = rng.Range(-kInner, kInner), cz = rng.Range(-kInner, kInner);
        if (!TreeAllowed(cx, cz)) continue;
        const int trees = rng.Range(3, 9);
        for (int i = 0; i < trees; ++i) {
            const float x = cx + rng.Range(-18.0f, 18.0f), z = cz + rng.Range(-18.0f, 18.0f);
            if (!TreeAllowed(x, z)) continue;
            Place(out, TreeSpeciesAt(x, z, rng, def), x, z, rng, 0.8f, 1.3f, 0.12f);
        }
        for (int i = 0; i < 4; ++i) {
            const float x = cx + rng.Range(-22.0f, 22.0f), z = cz + rng.Range(-22.0f, 22.0f);
            if (!NearRiver(x, z, 0.0f)) Place(out, PropKind::Bush, x, z, rng, 0.7f, 1.4f, 0.15f);
        }
    }
    // Lone trees out on the grass.
    for (int i = 0; i < def.loneTrees; ++i) {
        const float x = rng.Range(-kInner, kInner), z = rng.Range(-kInner, kInner);
        if (TreeAllowed(x, z))
            Place(out, TreeSpeciesAt(x, z, rng, def), x, z, rng, 0.9f, 1.4f, 0.1f);
    }
    // Bushes and rocks anywhere dry, the rise excepted.
    for (int i = 0; i < def.bushes; ++i) {
        const float x = rng.Range(-kInner, kInner), z = rng.Range(-kInner, kInner);
        if (NearRiver(x, z, 0.0f) || DistanceToPlayer(x, z) < 12.0f) continue;
        Place(out, PropKind::Bush, x, z, rng, 0.6f, 1.5f, 0.15f);
    }
    for (int i = 0; i < def.rocks; ++i) {
        const float x = rng.Range(-kInner, kInner), z = rng.Range(-kInner, kInner);
        if (DistanceToPlayer(x, z) < 12.0f) continue;
        const bool big = rng.Value() < def.boulders;
        Place(out, big ? PropKind::Boulder : PropKind::Rock, x, z, rng, 0.5f, big ? 1.8f : 1.3f,
              0.1f);
    }
    // Pebbles and stones along the water's edge.
    for (int i = 0; i < 70; ++i) {
        const float along = rng.Range(-380.0f, 380.0f);
        const float side = rng.Value() < 0.5f ? -1.0f : 1.0f;
        const float across = TerrainShape::RiverCentre(along) +
                             side * rng.Range(TerrainShape::kRiverHalfWidth + 5.0f,
                                              TerrainShape::kRiverHalfWidth + 12.0f);
        const Vector3 p = TerrainShape::FromAlongAcross(along, across);
        if (std::abs(p.x) < kInner && std::abs(p.z) < kInner)
            Place(out, PropKind::Rock, p.x, p.z, rng, 0.35f, 0.9f, 0.12f);
    }
    // The outcrop the player stands on: boulders behind and beside them, none in
    // front, so the rise reads as a lookout and the view stays clear.
    const Vector3 look =
        LevelLayout::LookTarget() - Vector3(LevelLayout::kPlayerX, 0.0f, LevelLayout::kPlayerZ);
    const float lookYaw = std::atan2(look.x, look.z) * engine::math::kRad2Deg;
    for (int i = 0; i < 9; ++i) {
        const float yaw = lookYaw + 75.0f + static_cast<float>(i) * 26.0f + rng.Range(-8.0f, 8.0f);
        const float dist = rng.Range(5.5f, 9.5f);
        const float x = LevelLayout::kPlayerX + dist * std::sin(yaw * engine::math::kDeg2Rad);
        const float z = LevelLayout::kPlayerZ + dist * std::cos(yaw * engine::math::kDeg2Rad);
        Place(out, i % 3 == 0 ? PropKind::Rock : PropKind::Boulder, x, z, rng, 0.9f, 1.6f, 0.08f);
    }
    // Grass tufts, dense near the player where the eye sees them, thin further out.
    for (int i = 0; i < def.grassTufts; ++i) {
        const float r = 10.0f + 110.0f * rng.Value() * rng.Value();
        const float a = rng.Range(0.0f, 2.0f * engine::math::kPi);
        const float x = LevelLayout::kPlayerX + r * std::cos(a);
        const float z = LevelLayout::kPlayerZ + r * std::sin(a);
        if (!NearRiver(x, z, 0.0f)) Place(out, PropKind::GrassTuft, x, z, rng, 0.55f, 1.1f, 0.18f);
    }
    // And on the rise itself, short and dense, thinning toward the flat top where
    // the player stands, so the ground under the rifle reads as grass.
    for (int i = 0; i < def.nearTufts; ++i) {
        const float r = LevelLayout::kRiseFlatRadius * 0.6f + 11.0f * rng.Value();
        const float a = rng.Range(0.0f, 2.0f * engine::math::kPi);
        const float x = LevelLayout::kPlayerX + r * std::cos(a);
        const float z = LevelLayout::kPlayerZ + r * std::sin(a);
        Place(out, PropKind::GrassTuft, x, z, rng, 0.35f, 0.7f, 0.2f);
    }
    return out;
}

}  // namespace content
