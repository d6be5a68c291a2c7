// Seedable, deterministic random numbers. The generator (PCG32) and every
// derived value are computed here with plain integer and float arithmetic
// (no std distributions, no sin/cos), so one seed gives the same run on every
// compiler, standard library and machine.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {

class RandomGenerator {
public:
    // Everything needed to continue a sequence exactly.
    struct State {
        std::uint64_t state = 0;
        std::uint64_t increment = 0;
        bool operator==(const State&) const = default;
    };

    explicit RandomGenerator(std::uint64_t seed = kDefaultSeed) { Seed(seed); }

    void Seed(std::uint64_t seed, std::uint64_t stream = kDefaultStream);
    State GetState() const { return {state_, increment_}; }
    void SetState(State state);

    // The raw generator: 32 uniformly random bits.
    std::uint32_t NextUInt();
    // Uniform in [0, bound); 0 when bound is 0. Unbiased.
    std::uint32_t NextBelow(std::uint32_t bound);

    // Whole number in [min, maxExclusive); min when maxExclusive <= min.
    int Range(int min, int maxExclusive);
    // In [min, max], both ends included; works with the ends swapped.
    float Range(float min, float maxInclusive);
    // In [0, 1], both ends included.
    float Value();
    // In [0, 1), for callers that must never see 1.
    float ValueExclusive();

    glm::vec3 InsideUnitSphere();
    glm::vec3 OnUnitSphere();
    glm::vec2 InsideUnitCircle();
    // A uniformly random rotation (unit quaternion).
    glm::quat Rotation();

    static constexpr std::uint64_t kDefaultSeed = 0x853C49E6748FEA9BULL;
    static constexpr std::uint64_t kDefaultStream = 54;

private:
    float Signed();  // in [-1, 1]

    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1;
};

// The game-facing facade over one shared generator. Until InitState is
// called it runs from RandomGenerator::kDefaultSeed, so even an unseeded run
// repeats; the app seeds it once (from --seed, or the clock) at start-up.
class Random {
public:
    static void InitState(std::uint64_t seed) { Generator().Seed(seed); }
    static RandomGenerator::State state() { return Generator().GetState(); }
    static void SetState(RandomGenerator::State s) { Generator().SetState(s); }

    static int Range(int min, int maxExclusive) { return Generator().Range(min, maxExclusive); }
    static float Range(float min, float maxInclusive) {
        return Generator().Range(min, maxInclusive);
    }
    static float value() { return Generator().Value(); }
    static glm::vec3 insideUnitSphere() { return Generator().InsideUnitSphere(); }
    static glm::vec3 onUnitSphere() { return Generator().OnUnitSphere(); }
    static glm::vec2 insideUnitCircle() { return Generator().InsideUnitCircle(); }
    static glm::quat rotation() { return Generator().Rotation(); }

    static RandomGenerator& Generator();
};

}  // namespace engine
