// Every place's ground: the spawn diagonal under the drop height, the vantage point
// over the land the animals walk, water lying in its bed, the grid that the drawn
// mesh and the physics terrain share, and an open view onto the spawn line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content/level/LevelLayout.h"
#include "content/level/Place.h"
#include "content/level/PropScatter.h"
#include "content/level/TerrainShape.h"

namespace content {
namespace {

class PlaceTest : public ::testing::TestWithParam<int> {
protected:
    const Place& place = Place::For(GetParam());
    const TerrainShape land{place};
};

// Animals are dropped at the player's height + 10 m on x = z within 100 m of the
// origin; none may start inside the ground, so the line stays well below that.
TEST_P(PlaceTest, SpawnDiagonalStaysBelowTheDropHeight) {
    const float drop = land.Vantage().y + LevelLayout::kSpawnAbovePlayer;
    const auto grid = land.Grid();
    float highest = -1e9f;
    for (float r = -LevelLayout::kSpawnReach; r <= LevelLayout::kSpawnReach; r += 0.25f) {
        // Both the analytic ground and the triangles that are drawn and hit.
        highest = std::max({highest, land.Height(r, r), TerrainShape::GridHeight(grid, r, r)});
        // An animal's capsule is wider than a line: look half a metre to either side.
        highest = std::max(highest, TerrainShape::GridHeight(grid, r + 0.7f, r - 0.7f));
        highest = std::max(highest, TerrainShape::GridHeight(grid, r - 0.7f, r + 0.7f));
    }
    EXPECT_LT(highest, drop - 2.0f) << place.name << ": the spawn line rises to " << highest
                                    << " m; animals drop from " << drop << " m";
}

// From the hunter's eye the spawn line lies open: a line of sight to a point a metre
// over the ground clears the land (the drawn triangles) for nearly all of it, well
// within the marksman's 450 m, and no tree stands on it.
TEST_P(PlaceTest, TheSpawnLineIsInClearSightFromTheVantagePoint) {
    const auto grid = land.Grid();
    const engine::Vector3 eye = land.Vantage() + engine::Vector3(0, LevelLayout::kEyeHeight, 0);
    int seen = 0, points = 0;
    float farthest = 0.0f;
    for (float r = -LevelLayout::kSpawnReach; r <= LevelLayout::kSpawnReach; r += 5.0f) {
        const engine::Vector3 target(r, TerrainShape::GridHeight(grid, r, r) + 1.0f, r);
        farthest = std::max(farthest, engine::math::Distance(eye, target));
        bool clear = true;
        for (float t = 0.02f; t < 0.99f && clear; t += 0.005f) {
            const engine::Vector3 p = eye + (target - eye) * t;
            clear = p.y > TerrainShape::GridHeight(grid, p.x, p.z);
        }
        seen += clear;
        ++points;
    }
    EXPECT_GE(seen, points * 9 / 10) << place.name << ": " << seen << " of " << points;
    EXPECT_LT(farthest, 350.0f) << place.name;
    for (const PropPlacement& p : PropScatter::Scatter(land)) {
        if (!PropMeshes::IsTree(p.kind)) continue;
        EXPECT_TRUE(PropScatter::TreeAllowed(land, p.position.x, p.position.z))
            << place.name << ": tree at " << p.position.x << ", " << p.position.z;
        EXPECT_FALSE(PropScatter::InView(land, p.position.x, p.position.z, 20.0f)) << place.name;
    }
}

TEST_P(PlaceTest, WaterLiesInItsBedAndTheVantageStandsOverTheLand) {
    const WaterDef& w = place.water;
    if (w.kind == WaterKind::River) {
        for (float along = -300.0f; along <= 300.0f; along += 50.0f) {
            const float centre = land.RiverCentre(along);
            const auto mid = TerrainShape::FromAlongAcross(along, centre);
            const auto bank =
                TerrainShape::FromAlongAcross(along, centre - TerrainShape::kRiverHalfWidth -
                                                         TerrainShape::kRiverBankWidth - 2.0f);
            const float water = land.RiverWaterLevel(along);
            EXPECT_LT(land.Height(mid.x, mid.z), water - 1.0f) << "along " << along;
            EXPECT_GT(land.Height(bank.x, bank.z), water + 0.5f) << "along " << along;
        }
    } else if (w.kind == WaterKind::Lake) {
        EXPECT_LT(land.Height(w.x, w.z), TerrainShape::kLakeLevel - 1.0f) << place.name;
        for (float a = 0.0f; a < 360.0f; a += 30.0f) {
            const float c = std::cos(a * engine::math::kDeg2Rad);
            const float s = std::sin(a * engine::math::kDeg2Rad);
            // The water's drawn rim reaches 1.15 radii: the bank must cover it.
            EXPECT_GT(land.Height(w.x + c * w.radiusX * 1.15f, w.z + s * w.radiusZ * 1.15f),
                      TerrainShape::kLakeLevel + 0.1f)
                << place.name << " at bearing " << a;
        }
    }
    // The hunter looks down on the land in front of the vantage point (behind it
    // may rise a ridge; a cliff's rim runs on level to either side).
    const float stand = land.Vantage().y;
    const engine::Vector3 look =
        place.vantage.look - engine::Vector3(place.vantage.x, 0, place.vantage.z);
    const float lookBearing = std::atan2(look.x, look.z) * engine::math::kRad2Deg;
    for (float a = -60.0f; a <= 60.0f; a += 20.0f) {
        const float bearing = (lookBearing + a) * engine::math::kDeg2Rad;
        const float x = place.vantage.x + 40.0f * std::sin(bearing);
        const float z = place.vantage.z + 40.0f * std::cos(bearing);
        EXPECT_LT(land.Height(x, z), stand - 2.0f) << place.name << " at " << a << " degrees";
    }
}

INSTANTIATE_TEST_SUITE_P(Places, PlaceTest, ::testing::Range(0, Place::kCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = Place::For(info.param).name;
                             std::erase(name, ' ');
                             return name;
                         });

TEST(TerrainShapeTest, GridSamplesTheHeightFunctionAndCoversTheWanderingArea) {
    const TerrainShape land(Place::For(2));
    const auto grid = land.Grid();
    ASSERT_EQ(grid.heights.size(),
              static_cast<size_t>(TerrainShape::kSamples * TerrainShape::kSamples));
    const auto o = TerrainShape::GridOrigin();
    // Animals pick targets up to 200 m out on each axis: the ground must reach past that.
    EXPECT_LE(o.x, -250.0f);
    EXPECT_GE(o.x + grid.cellSize * static_cast<float>(grid.samplesX - 1), 250.0f);
    for (int z = 0; z < grid.samplesZ; z += 17)
        for (int x = 0; x < grid.samplesX; x += 13) {
            const float wx = o.x + static_cast<float>(x) * grid.cellSize;
            const float wz = o.z + static_cast<float>(z) * grid.cellSize;
            EXPECT_FLOAT_EQ(grid.HeightAt(x, z), land.Height(wx, wz));
            EXPECT_FLOAT_EQ(TerrainShape::GridHeight(grid, wx, wz), grid.HeightAt(x, z));
        }
}

// Seven places, not one land in seven lights: every pair of grounds differs by
// metres on average, and between them they hold each kind of vantage point and water.
TEST(TerrainShapeTest, SevenPlacesOfTheirOwnShape) {
    std::vector<std::vector<float>> grounds;
    std::set<VantageKind> vantages;
    std::set<WaterKind> waters;
    std::set<std::string> names;
    for (int level = 0; level < Place::kCount; ++level) {
        const TerrainShape land(Place::For(level));
        std::vector<float> g;
        for (float z = -200.0f; z <= 200.0f; z += 20.0f)
            for (float x = -200.0f; x <= 200.0f; x += 20.0f) g.push_back(land.Height(x, z));
        grounds.push_back(std::move(g));
        vantages.insert(land.place().vantage.kind);
        waters.insert(land.place().water.kind);
        names.insert(land.place().name);
    }
    for (size_t a = 0; a < grounds.size(); ++a)
        for (size_t b = a + 1; b < grounds.size(); ++b) {
            float sum = 0.0f;
            for (size_t i = 0; i < grounds[a].size(); ++i)
                sum += std::abs(grounds[a][i] - grounds[b][i]);
            EXPECT_GT(sum / static_cast<float>(grounds[a].size()), 1.0f)
                << Place::For(static_cast<int>(a)).name << " and "
                << Place::For(static_cast<int>(b)).name;
        }
    EXPECT_EQ(vantages.size(), 4u);
    EXPECT_EQ(waters.size(), 3u);
    EXPECT_EQ(names.size(), 7u);
    EXPECT_EQ(&Place::For(7), &Place::For(0));
    EXPECT_EQ(&Place::For(-1), &Place::For(6));
}

}  // namespace
}  // namespace content
