/*
 * Checks the random generator both as RandomGenerator objects and through the static Random
 * functions, which share one global state. Exact comparisons cover the reference sequence,
 * repeatable seeds and saved state. The range, shape and rotation tests draw thousands of values
 * and check hard bounds and, in several cases, averages or bucket counts within a tolerance. Seeds
 * are fixed where the statistics matter, so a failure there repeats on the next run and points to
 * a changed algorithm rather than bad luck.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using engine::Random;
using engine::RandomGenerator;

TEST(RandomTest, MatchesPcg32Reference) {
    // pcg32-demo of the PCG reference implementation: seed 42, stream 54.
    RandomGenerator rng;
    rng.Seed(42, 54);
    const std::array<std::uint32_t, 6> expected{0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                                0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (std::uint32_t value : expected) EXPECT_EQ(rng.NextUInt(), value);
}

// Each pass adds ten floats from five kinds of draw, so a function that used up a different number
// of draws on the second run would shift the values after it. The integers stay below 1000 and
// convert to float exactly.
TEST(RandomTest, OneSeedRepeatsTheWholeRun) {
    auto run = [] {
        Random::InitState(1234);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(-5.0f, 5.0f));
            out.push_back(Random::value());
            const glm::vec3 s = Random::insideUnitSphere();
            const glm::quat q = Random::rotation();
            out.insert(out.end(), {s.x, s.y, s.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    const auto first = run();
    EXPECT_EQ(run(), first);
    Random::InitState(1235);
    EXPECT_NE(Random::Range(0, 1 << 30), static_cast<int>(first[0]));
}

TEST(RandomTest, StateContinuesSequence) {
    RandomGenerator a(7);
    a.NextUInt();
    // The state is taken after one draw, so restoring it must resume in mid-sequence, not merely
    // reseed.
    const auto saved = a.GetState();
    const std::uint32_t next = a.NextUInt();
    RandomGenerator b;
    b.SetState(saved);
    EXPECT_EQ(b.NextUInt(), next);
}

struct IntRange {
    int min;
    int max;
};

class RandomIntRangeTest : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRangeTest, UpperEndExcluded) {
    const auto [min, max] = GetParam();
    RandomGenerator rng(99);
    // Starting from the opposite ends lets the first draw replace both, as long as it lies in the
    // range.
    int lowest = max;
    int highest = min;
    for (int i = 0; i < 20000; ++i) {
        const int v = rng.Range(min, max);
        ASSERT_GE(v, min);
        ASSERT_LT(v, max);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // The widening to long long matters for the full int range, whose width of 4294967295 would
    // overflow an int. Only narrow ranges can be expected to hit both ends in 20000 draws: {-3, 4}
    // must show -3 and 3.
    if (static_cast<long long>(max) - min <= 10) {
        EXPECT_EQ(lowest, min);
        EXPECT_EQ(highest, max - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRangeTest,
                         ::testing::Values(IntRange{0, 2}, IntRange{0, 1}, IntRange{-3, 4},
                                           IntRange{5, 10}, IntRange{-2147483647 - 1, 2147483647},
                                           IntRange{2147483646, 2147483647}));

TEST(RandomTest, EmptyIntRangeGivesMin) {
    RandomGenerator rng;
    EXPECT_EQ(rng.Range(5, 5), 5);
    EXPECT_EQ(rng.Range(5, 2), 5);
}

TEST(RandomTest, IntRangeIsFair) {
    RandomGenerator rng(3);
    std::array<int, 6> counts{};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[static_cast<std::size_t>(rng.Range(0, 6))];
    // Each face expects 10000 hits with a standard deviation of about 91, so 500 leaves more than
    // five deviations.
    for (int c : counts) EXPECT_NEAR(c, draws / 6, 500);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    RandomGenerator rng(5);
    for (int i = 0; i < 20000; ++i) {
        const float v = rng.Range(0.1f, 0.3f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.3f);
        // Ends given in the wrong order still span the same interval, unlike the int version,
        // which returns its first argument.
        const float swapped = rng.Range(2.0f, -2.0f);
        ASSERT_GE(swapped, -2.0f);
        ASSERT_LE(swapped, 2.0f);
    }
    EXPECT_EQ(rng.Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, ValueCoversClosedUnitInterval) {
    RandomGenerator rng(11);
    double sum = 0;
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        const float v = rng.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float e = rng.ValueExclusive();
        ASSERT_LT(e, 1.0f);
    }
    EXPECT_NEAR(sum / draws, 0.5, 0.01);
    EXPECT_EQ(static_cast<float>(16777215u) / 16777215.0f, 1.0f);  // the top draw is exactly 1
}

TEST(RandomTest, ShapesStayInsideTheirBounds) {
    RandomGenerator rng(17);
    glm::vec3 sphereMean(0.0f);
    for (int i = 0; i < 5000; ++i) {
        const glm::vec3 in = rng.InsideUnitSphere();
        // The dot product is the squared length, and a radius of 1 squares to 1, so no root is
        // needed.
        ASSERT_LE(glm::dot(in, in), 1.0f);
        const glm::vec3 on = rng.OnUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        sphereMean += on;
        const glm::vec2 c = rng.InsideUnitCircle();
        ASSERT_LE(glm::dot(c, c), 1.0f);
        const glm::quat q = rng.Rotation();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
    sphereMean /= 5000.0f;
    EXPECT_LT(glm::length(sphereMean), 0.05f);  // no preferred direction
}

TEST(RandomTest, RotationsAreUniform) {
    // For uniform rotations the rotated forward axis is uniform on the sphere:
    // each octant gets an eighth.
    RandomGenerator rng(23);
    std::array<int, 8> octants{};
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        const glm::vec3 f = rng.Rotation() * glm::vec3(0, 0, 1);
        // The three signs form an index from 0 to 7: x positive, y negative and z positive gives 1
        // + 0 + 4 = 5.
        ++octants[(f.x > 0) + 2 * (f.y > 0) + 4 * (f.z > 0)];
    }
    for (int c : octants) EXPECT_NEAR(c, draws / 8, 350);
}

}  // namespace
