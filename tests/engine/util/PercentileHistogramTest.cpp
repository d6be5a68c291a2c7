#include "engine/util/PercentileHistogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using engine::PercentileHistogram;

double Exact(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

TEST(PercentileHistogramTest, PercentilesOfFrameTimesAreWithinOnePercentOfTheExactOnes) {
    // Frame times as a run has them: a bulk around 4 ms, a long tail of hitches.
    std::mt19937 random(7);
    std::lognormal_distribution<double> frames(std::log(4.0), 0.6);
    std::vector<double> samples;
    PercentileHistogram histogram;
    for (int i = 0; i < 20'000; ++i) {
        const double ms = frames(random);
        samples.push_back(ms);
        histogram.Add(ms);
    }
    ASSERT_EQ(histogram.Count(), samples.size());
    for (double p : {0.01, 0.25, 0.5, 0.9, 0.99, 0.999}) {
        const double exact = Exact(samples, p);
        EXPECT_NEAR(histogram.At(p), exact, 0.01 * exact) << p;
    }
    EXPECT_EQ(histogram.At(0.0), *std::min_element(samples.begin(), samples.end()));
    EXPECT_EQ(histogram.At(1.0), *std::max_element(samples.begin(), samples.end()));
    EXPECT_EQ(histogram.Max(), histogram.At(1.0));
}

TEST(PercentileHistogramTest, EdgeSamplesAndEmptiness) {
    PercentileHistogram histogram;
    EXPECT_EQ(histogram.At(0.5), 0.0);
    EXPECT_EQ(histogram.Max(), 0.0);
    // Zero, a negative, NaN and values past both ends neither crash nor skew.
    for (double v : {0.0, -3.0, std::nan(""), 1e12, 2.0, 2.0, 2.0}) histogram.Add(v);
    EXPECT_EQ(histogram.Count(), 6u);
    EXPECT_EQ(histogram.Min(), -3.0);
    EXPECT_EQ(histogram.Max(), 1e12);
    EXPECT_NEAR(histogram.At(0.6), 2.0, 0.02);
    histogram.Clear();
    EXPECT_EQ(histogram.Count(), 0u);
    histogram.Add(5.0);
    EXPECT_EQ(histogram.At(0.5), 5.0);  // one sample is its own every percentile
}

}  // namespace
