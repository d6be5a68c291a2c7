/*
 * Turns a place's scatter settings into a flat list of props, each with position, turn, scale and
 * tint. Scatter seeds one generator and runs its passes in a fixed order, from groves down to the
 * grass at the hunter's feet. Trees are filtered by TreeAllowed, which relies on InView; the other
 * passes make lighter tests of their own or none. Accepted spots go through Placer, which draws
 * the remaining values from the same generator. A draw added, dropped or moved therefore changes
 * the props that come after it, even with the same seed.
 */
#include "content/level/PropScatter.h"

#include <algorithm>
#include <cmath>

#include "content/level/LevelLayout.h"
#include "engine/core/Random.h"

namespace content {
namespace {

using engine::Color;
using engine::RandomGenerator;
using engine::Vector3;

constexpr float kInner = 280.0f;  // props stop short of the map's edge

float DistanceToVantage(const TerrainShape& land, float x, float z) {
    const VantageDef& v = land.place().vantage;
    return std::hypot(x - v.x, z - v.z);
}

// There is no lower bound, so a point in the water counts as near it too. The bank's width is
// added before the margin, so a margin of 0 still keeps props off the bank, beside a lake as well
// as a river.
bool NearWater(const TerrainShape& land, float x, float z, float margin) {
    return land.ShoreDistance(x, z) < TerrainShape::kRiverBankWidth + margin;
}

// One draw sets the brightness, a second pushes red and blue apart by half as much. With a spread
// of 0.12 the red factor lies between 0.82 and 1.18. Nothing is clamped, so a bright base can end
// above 1.
Color Tint(RandomGenerator& rng, float spread, const Color& base) {
    const float v = 1.0f + rng.Range(-spread, spread);
    const float warm = rng.Range(-spread, spread) * 0.5f;
    return {(v + warm) * base.r, v * base.g, (v - warm) * base.b, 1.0f};
}

// r is drawn before the branches, so a call takes one value whichever rule decides. High ground
// and watersides override the place's shares, unless dead is 0.5 or more.
PropKind TreeSpeciesAt(const TerrainShape& land, float x, float z, RandomGenerator& rng) {
    const ScatterDef& def = land.place().scatter;
    const float h = land.Height(x, z);
    const float r = rng.Value();
    if (h > 12.0f && def.dead < 0.5f) return r < 0.8f ? PropKind::Conifer : PropKind::Broadleaf;
    if (NearWater(land, x, z, 25.0f) && def.dead < 0.5f)
        return r < 0.75f ? PropKind::Broadleaf : PropKind::Acacia;
    // The shares stack up as thresholds and conifers take the rest. With acacia 0.5, broadleaf
    // 0.25 and dead 0.1, an r of 0.7 gives a broadleaf and 0.9 a conifer.
    if (r < def.acacia) return PropKind::Acacia;
    if (r < def.acacia + def.broadleaf) return PropKind::Broadleaf;
    if (r < def.acacia + def.broadleaf + def.dead) return PropKind::DeadTree;
    return PropKind::Conifer;
}

// Holds references, so it must not outlive the land, list and generator it was built with. It
// tests nothing: callers decide first whether a spot is allowed.
struct Placer {
    const TerrainShape& land;
    std::vector<PropPlacement>& out;
    RandomGenerator& rng;

    void operator()(PropKind kind, float x, float z, float scaleMin, float scaleMax,
                    float tintSpread) {
        const ScatterDef& def = land.place().scatter;
        // Dead trees count as trees and take the leaf tint; stones start from white, so only the
        // random variation colours them.
        const Color base = kind == PropKind::GrassTuft || kind == PropKind::Reed ? def.grassTint
                           : PropMeshes::IsTree(kind) || kind == PropKind::Bush  ? def.leafTint
                                                                                 : Color::White();
        // Sunk a little so no prop shows a gap under its base on a slope.
        const float y = land.Height(x, z) - 0.15f;
        // Braced initialisers run left to right, so turn, scale and tint are drawn in that order.
        // Plain function arguments would leave the order to the compiler, and one seed could give
        // different lands.
        out.push_back({kind, Vector3(x, y, z), rng.Range(0.0f, 360.0f),
                       rng.Range(scaleMin, scaleMax), Tint(rng, tintSpread, base)});
    }
};

}  // namespace

bool PropScatter::InView(const TerrainShape& land, float x, float z, float margin) {
    const VantageDef& v = land.place().vantage;
    const float r = LevelLayout::kSpawnReach;
    const float ax = -r, az = -r, bx = r, bz = r;
    // Inside the triangle: on the same side of all three edges.
    auto side = [x, z](float x0, float z0, float x1, float z1) {
        // The sign tells the side of the edge: for an edge from (0, 0) to (10, 0), the point (5,
        // 3) gives 30 and (5, -3) gives -30.
        return (x1 - x0) * (z - z0) - (z1 - z0) * (x - x0);
    };
    const float s0 = side(v.x, v.z, ax, az), s1 = side(ax, az, bx, bz), s2 = side(bx, bz, v.x, v.z);
    // Either sign will do, because the corners run clockwise or the other way depending on which
    // side of the spawn line the vantage point lies. A zero, on an edge, counts as inside.
    if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
    // Outside the triangle the nearest edge decides. With a margin of 25, a point 20 m off is in
    // view and one exactly 25 m off is not.
    const float d = std::min({TerrainShape::SegmentDistance(x, z, v.x, v.z, ax, az),
                              TerrainShape::SegmentDistance(x, z, ax, az, bx, bz),
                              TerrainShape::SegmentDistance(x, z, bx, bz, v.x, v.z)});
    return d < margin;
}

bool PropScatter::TreeAllowed(const TerrainShape& land, float x, float z) {
    if (std::abs(x) > kInner || std::abs(z) > kInner) return false;
    if (NearWater(land, x, z, 3.0f)) return false;
    if (DistanceToVantage(land, x, z) < land.place().vantage.radius + 8.0f) return false;
    if (std::abs(TerrainShape::Across(x, z)) < 8.0f && std::abs(TerrainShape::Along(x, z)) < 150.0f)
        return false;
    return !InView(land, x, z, 25.0f);
}

std::vector<PropPlacement> PropScatter::Scatter(const TerrainShape& land) {
    const ScatterDef& def = land.place().scatter;
    const VantageDef& vantage = land.place().vantage;
    RandomGenerator rng(def.seed);
    std::vector<PropPlacement> out;
    out.reserve(2000);
    Placer place{land, out, rng};

    // Groves: trees grow in clumps, with bushes in their shade.
    for (int g = 0; g < def.groves; ++g) {
        const float cx = rng.Range(-kInner, kInner), cz = rng.Range(-kInner, kInner);
        // A refused centre drops the whole grove, bushes included, and is not redrawn, so
        // def.groves is an upper limit.
        if (!TreeAllowed(land, cx, cz)) continue;
        const int trees = rng.Range(3, 9);
        for (int i = 0; i < trees; ++i) {
            const float x = cx + rng.Range(-18.0f, 18.0f), z = cz + rng.Range(-18.0f, 18.0f);
            if (!TreeAllowed(land, x, z)) continue;
            place(TreeSpeciesAt(land, x, z, rng), x, z, 0.8f, 1.3f, 0.12f);
        }
        for (int i = 0; i < 4; ++i) {
            const float x = cx + rng.Range(-22.0f, 22.0f), z = cz + rng.Range(-22.0f, 22.0f);
            // Bushes skip TreeAllowed, so they may stand in the open view and up to 22 m past
            // kInner, at 302 m.
            if (!NearWater(land, x, z, 0.0f)) place(PropKind::Bush, x, z, 0.7f, 1.4f, 0.15f);
        }
    }
    // Lone trees out on the grass.
    for (int i = 0; i < def.loneTrees; ++i) {
        const float x = rng.Range(-kInner, kInner), z = rng.Range(-kInner, kInner);
        if (TreeAllowed(land, x, z)) place(TreeSpeciesAt(land, x, z, rng), x, z, 0.9f, 1.4f, 0.1f);
    }
    // Bushes and rocks anywhere dry, the vantage point excepted.
    for (int i = 0; i < def.bushes; ++i) {
        const float x = rng.Range(-kInner, kInner), z = rng.Range(-kInner, kInner);
        if (NearWater(land, x, z, 0.0f) || DistanceToVantage(land, x, z) < 12.0f) continue;
        place(PropKind::Bush, x, z, 0.6f, 1.5f, 0.15f);
    }
    for (int i = 0; i < def.rocks; ++i) {
        const float x = rng.Range(-kInner, kInner), z = rng.Range(-kInner, kInner);
        // Measured from the shore itself, without the bank's width that counts against bushes in
        // NearWater.
        if (DistanceToVantage(land, x, z) < 12.0f || land.ShoreDistance(x, z) < 2.0f) continue;
        const bool big = rng.Value() < def.boulders;
        place(big ? PropKind::Boulder : PropKind::Rock, x, z, 0.5f, big ? 1.8f : 1.3f, 0.1f);
    }
    // Pebbles and stones along a river's edge, reeds along any water's.
    if (land.HasRiver())
        for (int i = 0; i < 70; ++i) {
            const float along = rng.Range(-380.0f, 380.0f);
            const float side = rng.Value() < 0.5f ? -1.0f : 1.0f;
            const float across =
                land.RiverCentre(along) + side * rng.Range(TerrainShape::kRiverHalfWidth + 5.0f,
                                                           TerrainShape::kRiverHalfWidth + 12.0f);
            const Vector3 p = TerrainShape::FromAlongAcross(along, across);
            // The conversion can land outside the map, so the test has to follow it. Lost stones
            // are not replaced: 70 is the most this pass places.
            if (std::abs(p.x) < kInner && std::abs(p.z) < kInner)
                place(PropKind::Rock, p.x, p.z, 0.35f, 0.9f, 0.12f);
        }
    // Only a placed reed advances i, while each point drawn advances tries. The limit ends the
    // loop where there is little or no shore: 40 reeds give up after 1200 points.
    for (int i = 0, tries = 0; i < def.reeds && tries < def.reeds * 30; ++tries) {
        const float x = rng.Range(-kInner, kInner), z = rng.Range(-kInner, kInner);
        const float shore = land.ShoreDistance(x, z);
        if (shore < -1.5f || shore > 4.0f) continue;
        place(PropKind::Reed, x, z, 0.7f, 1.3f, 0.15f);
        ++i;
    }
    // The rise or rock the hunter stands on: boulders behind and beside them, none
    // in front, so it reads as a lookout and the view stays clear. A stand or a
    // cliff edge has its own look.
    const Vector3 look = vantage.look - Vector3(vantage.x, 0.0f, vantage.z);
    // With x as the first argument, 0 degrees points along +z and 90 along +x, which matches the
    // sin for x and cos for z below.
    const float lookYaw = std::atan2(look.x, look.z) * engine::math::kRad2Deg;
    const bool mound = vantage.kind == VantageKind::Rise || vantage.kind == VantageKind::Rock;
    const float ring = vantage.kind == VantageKind::Rock ? vantage.flatRadius + 1.5f : 5.5f;
    for (int i = 0; mound && i < 9; ++i) {
        // Steps of 26 degrees run from 75 to 283 off the view direction. With the jitter that is
        // 67 to 291, which leaves about 67 degrees clear on either side of the view.
        const float yaw = lookYaw + 75.0f + static_cast<float>(i) * 26.0f + rng.Range(-8.0f, 8.0f);
        const float dist = rng.Range(ring, ring + 4.0f);
        const float x = vantage.x + dist * std::sin(yaw * engine::math::kDeg2Rad);
        const float z = vantage.z + dist * std::cos(yaw * engine::math::kDeg2Rad);
        place(i % 3 == 0 ? PropKind::Rock : PropKind::Boulder, x, z, 0.9f, 1.6f, 0.08f);
    }
    // Grass tufts, dense near the hunter where the eye sees them, thin further out.
    for (int i = 0; i < def.grassTufts; ++i) {
        // The product of two draws favours small values: radii run from 10 to 120 m but average
        // about 37.5.
        const float r = 10.0f + 110.0f * rng.Value() * rng.Value();
        const float a = rng.Range(0.0f, 2.0f * engine::math::kPi);
        const float x = vantage.x + r * std::cos(a);
        const float z = vantage.z + r * std::sin(a);
        if (!NearWater(land, x, z, 0.0f)) place(PropKind::GrassTuft, x, z, 0.55f, 1.1f, 0.18f);
    }
    // And on the vantage point itself, short and dense, thinning toward the flat top
    // where the hunter stands, so the ground under the rifle reads as grass.
    for (int i = 0; i < def.nearTufts; ++i) {
        // Tufts keep out of the inner 0.6 of the flat top: with a flatRadius of 3 they stand 1.8
        // to 12.8 m from the centre.
        const float r = vantage.flatRadius * 0.6f + 11.0f * rng.Value();
        const float a = rng.Range(0.0f, 2.0f * engine::math::kPi);
        const float x = vantage.x + r * std::cos(a);
        const float z = vantage.z + r * std::sin(a);
        place(PropKind::GrassTuft, x, z, 0.35f, 0.7f, 0.2f);
    }
    return out;
}

}  // namespace content
