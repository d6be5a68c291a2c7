// The hunting scene's ground: the spawn diagonal, the player's rise, the river, and
// the grid that the drawn mesh and the physics terrain share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/level/LevelLayout.h"
#include "content/level/PropScatter.h"
#include "content/level/TerrainShape.h"

namespace content {
namespace {

float PlayerGround() {
    return TerrainShape::Height(LevelLayout::kPlayerX, LevelLayout::kPlayerZ);
}

// Animals are dropped at the player's height + 10 m on x = z within 100 m of the
// origin; none may start inside the ground, so the line stays well below that.
TEST(TerrainShapeTest, SpawnDiagonalStaysBelowTheDropHeight) {
    const float drop = PlayerGround() + LevelLayout::kSpawnAbovePlayer;
    const auto grid = TerrainShape::Grid();
    float highest = -1e9f;
    for (float r = -LevelLayout::kSpawnReach; r <= LevelLayout::kSpawnReach; r += 0.25f) {
        // Both the analytic ground and the triangles that are drawn and hit.
        highest =
            std::max({highest, TerrainShape::Height(r, r), TerrainShape::GridHeight(grid, r, r)});
        // An animal's capsule is wider than a line: look half a metre to either side.
        highest = std::max(highest, TerrainShape::GridHeight(grid, r + 0.7f, r - 0.7f));
        highest = std::max(highest, TerrainShape::GridHeight(grid, r - 0.7f, r + 0.7f));
    }
    EXPECT_LT(highest, drop - 2.0f)
        << "the spawn line rises to " << highest << " m; animals drop from " << drop << " m";
}

TEST(TerrainShapeTest, PlayerStandsOnARiseAboveTheMeadowAndTheRiverIsBelowIt) {
    const float player = PlayerGround();
    // The player's lookout is higher than the ground around it and the spawn line.
    for (float a = 0.0f; a < 360.0f; a += 30.0f) {
        const float x = LevelLayout::kPlayerX + 40.0f * std::sin(a * 0.01745f);
        const float z = LevelLayout::kPlayerZ + 40.0f * std::cos(a * 0.01745f);
        EXPECT_LT(TerrainShape::Height(x, z), player - 2.0f) << "at bearing " << a;
    }
    // The river bed lies below its water, the banks above it.
    for (float along = -300.0f; along <= 300.0f; along += 50.0f) {
        const float centre = TerrainShape::RiverCentre(along);
        const auto mid = TerrainShape::FromAlongAcross(along, centre);
        const auto bank = TerrainShape::FromAlongAcross(
            along, centre - TerrainShape::kRiverHalfWidth - TerrainShape::kRiverBankWidth - 2.0f);
        const float water = TerrainShape::RiverWaterLevel(along);
        EXPECT_LT(TerrainShape::Height(mid.x, mid.z), water - 1.0f) << "along " << along;
        EXPECT_GT(TerrainShape::Height(bank.x, bank.z), water + 0.5f) << "along " << along;
    }
}

TEST(TerrainShapeTest, GridSamplesTheHeightFunctionAndCoversTheWanderingArea) {
    const auto grid = TerrainShape::Grid();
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
            EXPECT_FLOAT_EQ(grid.HeightAt(x, z), TerrainShape::Height(wx, wz));
            EXPECT_FLOAT_EQ(TerrainShape::GridHeight(grid, wx, wz), grid.HeightAt(x, z));
        }
}

TEST(PropScatterTest, TreesKeepOutOfTheRiverTheRiseAndTheSpawnLine) {
    const auto props = PropScatter::Scatter();
    int trees = 0;
    for (const PropPlacement& p : props) {
        if (!PropMeshes::IsTree(p.kind)) continue;
        ++trees;
        EXPECT_TRUE(PropScatter::TreeAllowed(p.position.x, p.position.z))
            << "tree at " << p.position.x << ", " << p.position.z;
        EXPECT_NEAR(p.position.y, TerrainShape::Height(p.position.x, p.position.z), 0.5f);
    }
    EXPECT_GT(trees, 100);
    EXPECT_EQ(props.size(), PropScatter::Scatter().size()) << "the scatter must repeat";
}

}  // namespace
}  // namespace content
