/*
 * Follows a contour of timed points in two independent ways. The constructor and Enter prepare a
 * sample-by-sample walk, kept as a value, a step and a count of samples remaining, while At works
 * out the level at a given time from the points alone and leaves the walk untouched. Both rely on
 * the points being sorted and never empty.
 */
#include "content/sound/Glide.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace content {

Glide::Glide(std::vector<Point> points, float sampleRate, Curve curve)
    : points_(std::move(points)), sampleRate_(sampleRate), curve_(curve) {
    // An empty contour becomes a constant 1, so front() and back() are valid everywhere below.
    if (points_.empty()) points_.push_back({0.0f, 1.0f});
    std::stable_sort(points_.begin(), points_.end(),
                     [](const Point& a, const Point& b) { return a.time < b.time; });
    if (curve_ == Curve::Exponential) {
        // The curve multiplies by ratios of neighbouring values; zero would stick.
        for (auto& p : points_) p.value = std::max(p.value, 1e-4f);
    }
    value_ = points_.front().value;
    step_ = curve_ == Curve::Exponential ? 1.0 : 0.0;
    // A first point later than zero holds its value for that many samples, with a step that
    // changes nothing.
    remaining_ = SampleOf(0);
    if (remaining_ <= 0) Enter(0);
}

long Glide::SampleOf(size_t point) const {
    return static_cast<long>(std::lround(std::max(points_[point].time, 0.0f) * sampleRate_));
}

void Glide::Enter(size_t point) {
    // Segments are walked by sample count rather than by re-reading the clock,
    // so a long contour costs one multiply or add per sample.
    const long now = SampleOf(point);
    while (point + 1 < points_.size() && SampleOf(point + 1) <= now) ++point;
    // Points on the same sample were skipped, so the last of them wins as a jump and n below is at
    // least 1.
    value_ = points_[point].value;
    if (point + 1 >= points_.size()) {
        step_ = curve_ == Curve::Exponential ? 1.0 : 0.0;
        remaining_ = -1;
        return;
    }
    const double from = points_[point].value;
    const double to = points_[point + 1].value;
    const long n = SampleOf(point + 1) - now;
    // From 100 to 400 in two samples, the exponential step is a factor of 2 and the linear one
    // adds 150.
    step_ = curve_ == Curve::Exponential ? std::pow(to / from, 1.0 / static_cast<double>(n))
                                         : (to - from) / static_cast<double>(n);
    remaining_ = n;
    next_ = point + 1;
}

float Glide::At(float seconds) const {
    if (seconds <= points_.front().time) return points_.front().value;
    if (seconds >= points_.back().time) return points_.back().value;
    // The early returns leave only times strictly inside the contour, so a later point exists and
    // has one before it.
    const auto it = std::upper_bound(points_.begin(), points_.end(), seconds,
                                     [](float t, const Point& p) { return t < p.time; });
    const Point& b = *it;
    const Point& a = *(it - 1);
    const float span = b.time - a.time;
    const float u = span > 0.0f ? (seconds - a.time) / span : 1.0f;
    if (curve_ == Curve::Exponential) return a.value * std::pow(b.value / a.value, u);
    return a.value + (b.value - a.value) * u;
}

float Glide::Duration() const {
    return points_.back().time;
}

}  // namespace content
