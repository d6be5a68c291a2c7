/*
 * Estimates percentiles from counts in logarithmic buckets, so samples are not stored. Add sorts
 * each sample into a bucket and tracks the exact minimum and maximum; At walks the counts to the
 * wanted rank and answers with that bucket's middle.
 */
#include "engine/util/PercentileHistogram.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const double kLogGrowth = std::log(PercentileHistogram::kGrowth);
const double kLogLowest = std::log(PercentileHistogram::kLowest);
}  // namespace

static_assert(PercentileHistogram::kHighest > PercentileHistogram::kLowest);

std::size_t PercentileHistogram::BucketOf(double sample) {
    // Zero and negative samples stop here, before the logarithm.
    if (!(sample > kLowest)) return 0;
    if (sample >= kHighest) return kBuckets - 1;
    const double steps = (std::log(sample) - kLogLowest) / kLogGrowth;
    // Bucket 0 is taken, so 2.7 steps gives 2 + 1 = 3. The cap keeps rounding just below kHighest
    // out of the last bucket.
    return std::min(kBuckets - 2, static_cast<std::size_t>(steps) + 1);
}

double PercentileHistogram::MiddleOf(std::size_t bucket) {
    if (bucket == 0) return kLowest;
    if (bucket >= kBuckets - 1) return kHighest;
    // Bucket b spans [lowest × g^(b-1), lowest × g^b); its geometric middle is
    // within half a percent of anything in it.
    return std::exp(kLogLowest + (static_cast<double>(bucket) - 0.5) * kLogGrowth);
}

void PercentileHistogram::Add(double sample) {
    // A NaN as first sample would stick in min_ and max_.
    if (std::isnan(sample)) return;
    if (count_ == 0) {
        min_ = max_ = sample;
    } else {
        min_ = std::min(min_, sample);
        max_ = std::max(max_, sample);
    }
    ++counts_[BucketOf(sample)];
    ++count_;
}

void PercentileHistogram::Clear() {
    counts_.fill(0);
    count_ = 0;
    min_ = max_ = 0.0;
}

// p is a fraction: with 5 samples, 0.5 gives 0.5 × 4 + 0.5 = 2.5, so rank 2, the third smallest.
double PercentileHistogram::At(double p) const {
    if (count_ == 0) return 0.0;
    p = std::clamp(std::isnan(p) ? 0.0 : p, 0.0, 1.0);
    const auto rank =
        static_cast<std::uint64_t>(p * static_cast<double>(count_ - 1) + 0.5);  // 0-based
    if (rank == 0) return min_;
    if (rank >= count_ - 1) return max_;
    std::uint64_t seen = 0;
    for (std::size_t b = 0; b < kBuckets; ++b) {
        seen += counts_[b];
        // The clamp keeps the estimate within the samples seen; if all are equal, the answer is
        // exact.
        if (seen > rank) return std::clamp(MiddleOf(b), min_, max_);
    }
    return max_;
}

}  // namespace engine
