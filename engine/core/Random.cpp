#include "engine/core/Random.h"

#include <cmath>

// Fused multiply-adds round differently from a multiply and an add; clang
// would fuse on phones (arm64) and change the numbers a seed gives.
#if defined(__clang__)
#pragma clang fp contract(off)
#endif

namespace engine {

void RandomGenerator::Seed(std::uint64_t seed, std::uint64_t stream) {
    // pcg32_srandom_r from the PCG reference implementation.
    state_ = 0;
    increment_ = (stream << 1u) | 1u;
    NextUInt();
    state_ += seed;
    NextUInt();
}

void RandomGenerator::SetState(State state) {
    state_ = state.state;
    increment_ = state.increment | 1u;  // the increment must be odd
}

std::uint32_t RandomGenerator::NextUInt() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::uint32_t RandomGenerator::NextBelow(std::uint32_t bound) {
    if (bound == 0) return 0;
    // Reject the low values that would make some results more likely.
    const std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const std::uint32_t r = NextUInt();
        if (r >= threshold) return r % bound;
    }
}

int RandomGenerator::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + NextBelow(span));
}

float RandomGenerator::Value() {
    // 24 random bits over 2^24 - 1 steps: exactly 0 and exactly 1 both occur.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomGenerator::ValueExclusive() {
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f);
}

float RandomGenerator::Range(float min, float maxInclusive) {
    const float t = Value();
    const float result = min + (maxInclusive - min) * t;
    // Rounding may step a hair outside; the promise is the closed range.
    const float lo = min < maxInclusive ? min : maxInclusive;
    const float hi = min < maxInclusive ? maxInclusive : min;
    if (result < lo) return lo;
    if (result > hi) return hi;
    return result;
}

float RandomGenerator::Signed() {
    const float t = Value();
    return t * 2.0f - 1.0f;
}

// Rejection sampling keeps every shape uniform with nothing but + * and
// sqrt, which IEEE 754 rounds the same everywhere.
glm::vec3 RandomGenerator::InsideUnitSphere() {
    for (;;) {
        // Separate statements: the order of evaluation of arguments is unspecified.
        const float x = Signed();
        const float y = Signed();
        const float z = Signed();
        const glm::vec3 p(x, y, z);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 RandomGenerator::OnUnitSphere() {
    for (;;) {
        const float x = Signed();
        const float y = Signed();
        const float z = Signed();
        const glm::vec3 p(x, y, z);
        const float lengthSquared = glm::dot(p, p);
        if (lengthSquared <= 1.0f && lengthSquared > 1e-6f) return p / std::sqrt(lengthSquared);
    }
}

glm::vec2 RandomGenerator::InsideUnitCircle() {
    for (;;) {
        const float x = Signed();
        const float y = Signed();
        const glm::vec2 p(x, y);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::quat RandomGenerator::Rotation() {
    // A point uniform in the 4-ball, pushed out to the 3-sphere, is a
    // uniform unit quaternion, and so a uniform rotation.
    for (;;) {
        const float x = Signed();
        const float y = Signed();
        const float z = Signed();
        const float w = Signed();
        const float lengthSquared = x * x + y * y + z * z + w * w;
        if (lengthSquared <= 1.0f && lengthSquared > 1e-6f) {
            const float inv = 1.0f / std::sqrt(lengthSquared);
            glm::quat q;
            q.x = x * inv;
            q.y = y * inv;
            q.z = z * inv;
            q.w = w * inv;
            return q;
        }
    }
}

RandomGenerator& Random::Generator() {
    static RandomGenerator generator;
    return generator;
}

}  // namespace engine
