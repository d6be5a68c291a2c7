// Each level has its own light and land: the sun stands where its mood says as
// seen from the vantage point, and the props grow from the level's own scatter.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/level/Daylight.h"
#include "content/level/LevelLayout.h"
#include "content/level/LevelMood.h"
#include "content/level/PropScatter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/components/Light.h"
#include "tests/support/EngineFixture.h"

namespace content {
namespace {

using engine::Vector3;

class LevelMoodTest : public enginetest::EngineTest {};

TEST_F(LevelMoodTest, TheSunStandsWhereTheMoodSaysFromTheFirstView) {
    const Vector3 look = glm::normalize(
        LevelLayout::LookTarget() - Vector3(LevelLayout::kPlayerX, 0.0f, LevelLayout::kPlayerZ));
    for (int level = 0; level < LevelMood::kCount; ++level) {
        const LevelMood& mood = LevelMood::For(level);
        engine::GameObject& sun = Daylight::Create(scene(), mood);
        const Vector3 toSun = -sun.transform().forward();
        const float elevation = std::asin(toSun.y) * engine::math::kRad2Deg;
        const Vector3 flat = glm::normalize(Vector3(toSun.x, 0.0f, toSun.z));
        // Positive to the right of the view (left-handed: right = up x forward).
        const float right = glm::dot(glm::cross(engine::math::kUp, look), flat);
        const float azimuth = std::atan2(right, glm::dot(look, flat)) * engine::math::kRad2Deg;
        EXPECT_NEAR(elevation, mood.sunElevation, 0.1f) << mood.name;
        EXPECT_NEAR(azimuth, mood.sunAzimuth, 0.1f) << mood.name;
        const engine::RenderSettings& rs = engine::RenderSettings::Active();
        EXPECT_FLOAT_EQ(rs.cloudCover, mood.cloudCover) << mood.name;
        EXPECT_FLOAT_EQ(rs.fogEndDistance, mood.fogEnd) << mood.name;
        EXPECT_GT(mood.sunElevation, 0.0f) << mood.name;
        EXPECT_LT(mood.fogStart, mood.fogEnd) << mood.name;
    }
}

TEST(LevelMoodDataTest, SevenDifferentLevelsAndNumbersBeyondWrap) {
    std::set<std::string> names;
    std::set<uint32_t> seeds;
    for (int level = 0; level < LevelMood::kCount; ++level) {
        names.insert(LevelMood::For(level).name);
        seeds.insert(LevelMood::For(level).scatter.seed);
    }
    EXPECT_EQ(names.size(), 7u);
    EXPECT_EQ(seeds.size(), 7u);
    EXPECT_EQ(&LevelMood::For(7), &LevelMood::For(0));
    EXPECT_EQ(&LevelMood::For(-1), &LevelMood::For(6));

    // A level's scatter repeats, and another level's is another land, still
    // keeping trees out of the view, the river and the spawn line.
    const auto a = PropScatter::Scatter(LevelMood::For(3).scatter);
    EXPECT_EQ(a.size(), PropScatter::Scatter(LevelMood::For(3).scatter).size());
    const auto b = PropScatter::Scatter(LevelMood::For(5).scatter);
    EXPECT_NE(a.size(), b.size());
    for (const auto& p : b) {
        if (!PropMeshes::IsTree(p.kind)) continue;
        EXPECT_TRUE(PropScatter::TreeAllowed(p.position.x, p.position.z));
    }
}

}  // namespace
}  // namespace content
