// PercentileHistogram: percentiles of a long stream of positive samples (frame
// times, shot costs) in a fixed amount of memory. Samples fall into buckets whose
// edges grow by 1 % each, so a percentile is exact to within 1 % of its value
// however long the run; the smallest and largest samples are kept exactly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class PercentileHistogram {
public:
    // Samples below kLowest (including zero and negatives) share the first bucket
    // and samples above kHighest the last; NaN is ignored. In milliseconds that is
    // a nanosecond to about a day.
    static constexpr double kLowest = 1e-6;
    static constexpr double kHighest = 1e8;
    static constexpr double kGrowth = 1.01;

    void Add(double sample);
    void Clear();

    std::uint64_t Count() const { return count_; }
    // 0 when empty.
    double Min() const { return count_ ? min_ : 0.0; }
    double Max() const { return count_ ? max_ : 0.0; }
    // The sample at rank round(p × (count − 1)) of the sorted samples, within 1 %;
    // p is clamped to [0, 1]. 0 when empty.
    double At(double p) const;

private:
    static std::size_t BucketOf(double sample);
    static double MiddleOf(std::size_t bucket);

    // ln(kHighest / kLowest) / ln(kGrowth) buckets, plus the two open ends.
    static constexpr std::size_t kBuckets = 3242;
    std::array<std::uint64_t, kBuckets> counts_{};
    std::uint64_t count_ = 0;
    double min_ = 0.0;
    double max_ = 0.0;
};

}  // namespace engine
