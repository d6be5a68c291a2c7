// The sky's cloud pattern: soft noise that tiles without a seam, so the clouds
// show no line where the pattern repeats across the sky.
#include "engine/render/tools/SkyClouds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using engine::SkyClouds;

TEST(SkyCloudsTest, SoftNoiseThatWrapsWithoutASeam) {
    const std::vector<uint8_t> p = SkyClouds::Pattern();
    constexpr int n = SkyClouds::kSize;
    ASSERT_EQ(p.size(), static_cast<size_t>(n * n));
    auto at = [&](int x, int y) { return static_cast<int>(p[(y % n) * n + (x % n)]); };
    // Steps between neighbours, inside and across the wrap in both directions.
    double inside = 0.0, acrossX = 0.0, acrossY = 0.0;
    double sum = 0.0, squares = 0.0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j + 1 < n; ++j) inside += std::abs(at(j, i) - at(j + 1, i));
        acrossX += std::abs(at(n - 1, i) - at(n, i));
        acrossY += std::abs(at(i, n - 1) - at(i, n));
        for (int j = 0; j < n; ++j) sum += at(j, i), squares += at(j, i) * at(j, i);
    }
    inside /= static_cast<double>(n) * (n - 1);
    EXPECT_LT(acrossX / n, 2.0 * inside + 1.0);
    EXPECT_LT(acrossY / n, 2.0 * inside + 1.0);
    // Soft: neighbours differ by a few levels; varied: clouds and gaps both occur.
    EXPECT_LT(inside, 8.0);
    const double mean = sum / (n * n);
    const double deviation = std::sqrt(squares / (n * n) - mean * mean);
    EXPECT_GT(deviation, 15.0);
    EXPECT_NEAR(mean, 0.47 * 255.0, 25.0);
}
