// Glide: a value moving through breakpoints over time, for pitch glides and contours.
#pragma once

#include <cstddef>
#include <vector>

namespace content {

class Glide {
public:
    struct Point {
        float time;   // seconds from the start
        float value;  // Hz for pitch, a level for loudness
    };
    // Exponential moves evenly in musical pitch (an octave takes as long at the
    // bottom as at the top) and needs values above zero; linear suits levels.
    enum class Curve { Linear, Exponential };

    // Points in time order. Before the first point the value holds at the first,
    // after the last it holds at the last.
    Glide(std::vector<Point> points, float sampleRate, Curve curve = Curve::Exponential);

    // The value at the current sample; advances one sample.
    float Next() {
        const float out = static_cast<float>(value_);
        if (remaining_ > 0) {
            if (--remaining_ == 0) {
                Enter(next_);
            } else if (curve_ == Curve::Exponential) {
                value_ *= step_;
            } else {
                value_ += step_;
            }
        }
        return out;
    }

    // The value at any time, for when a sound reads the contour out of order.
    float At(float seconds) const;

    // Time of the last point: the contour's natural length.
    float Duration() const;

private:
    long SampleOf(size_t point) const;
    void Enter(size_t point);

    std::vector<Point> points_;
    float sampleRate_;
    Curve curve_;
    size_t next_ = 0;     // the point entered when `remaining_` runs out
    long remaining_ = 0;  // samples to the next point; -1 once past the last
    double value_ = 0.0;
    double step_ = 0.0;  // added (linear) or multiplied (exponential) per sample
};

}  // namespace content
