// Each level has its own light: the sun stands where its mood says as seen from the
// place's vantage point, and the props grow from the place's own scatter.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/level/Daylight.h"
#include "content/level/LevelMood.h"
#include "content/level/Place.h"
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
    for (int level = 0; level < LevelMood::kCount; ++level) {
        const Place& place = Place::For(level);
        const LevelMood& mood = LevelMood::For(level);
        const Vector3 look =
            glm::normalize(place.vantage.look - Vector3(place.vantage.x, 0.0f, place.vantage.z));
        engine::GameObject& sun = Daylight::Create(scene(), place);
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
        seeds.insert(Place::For(level).scatter.seed);
    }
    EXPECT_EQ(names.size(), 7u);
    EXPECT_EQ(seeds.size(), 7u);
    EXPECT_EQ(&LevelMood::For(7), &LevelMood::For(0));
    EXPECT_EQ(&LevelMood::For(-1), &LevelMood::For(6));

    // A place's scatter repeats, and another place's is another land.
    const TerrainShape canyon(Place::For(3)), meadow(Place::For(5));
    const auto a = PropScatter::Scatter(canyon);
    EXPECT_EQ(a.size(), PropScatter::Scatter(canyon).size());
    EXPECT_NE(a.size(), PropScatter::Scatter(meadow).size());
}

}  // namespace
}  // namespace content
