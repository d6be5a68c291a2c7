#include "content/sound/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

Biquad::Biquad(Type type, float frequencyHz, float q, float sampleRate)
    : type_(type), sampleRate_(sampleRate) {
    Set(frequencyHz, q);
}

void Biquad::Set(float frequencyHz, float q) {
    // Coefficients in double: a low cutoff at a high q puts the poles close to
    // the unit circle, where float rounding alone can make the filter ring on.
    const double f = std::clamp(static_cast<double>(frequencyHz), 5.0, 0.45 * sampleRate_);
    const double w = 2.0 * std::numbers::pi * f / sampleRate_;
    const double cosw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * std::max(static_cast<double>(q), 0.05));
    const double a0 = 1.0 + alpha;
    double b0 = 0, b1 = 0, b2 = 0;
    switch (type_) {
        case Type::LowPass:
            b0 = (1.0 - cosw) * 0.5;
            b1 = 1.0 - cosw;
            b2 = b0;
            break;
        case Type::HighPass:
            b0 = (1.0 + cosw) * 0.5;
            b1 = -(1.0 + cosw);
            b2 = b0;
            break;
        case Type::BandPass:
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
    }
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(-2.0 * cosw / a0);
    a2_ = static_cast<float>((1.0 - alpha) / a0);
}

}  // namespace content
