// The places' sound beds: seamless loops, each with its own mix of layers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/level/Place.h"
#include "content/sound/AmbienceSounds.h"
#include "content/sound/Biquad.h"
#include "content/sound/Synth.h"

namespace content {
namespace {

double Rms(const Signal& s) {
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// Share of the bed's loudness in a band around `hz`.
double BandShare(const Signal& s, float hz) {
    Biquad band(Biquad::Type::BandPass, hz, 2.0f, kSampleRate);
    Signal out(s.size());
    for (size_t i = 0; i < s.size(); ++i) out[i] = band.Process(s[i]);
    return Rms(out) / Rms(s);
}

TEST(AmbienceSoundsTest, EveryBedIsASeamlessLoopOfItsOwn) {
    std::vector<Signal> beds;
    for (int level = 0; level < Place::kCount; ++level) {
        const Signal bed = MakeAmbience(Place::For(level).ambience);
        ASSERT_EQ(bed.size(), AmbienceSamples()) << level << ": the clip is made with that length";
        EXPECT_GT(Rms(bed), 0.01) << Place::For(level).name << " is silent";
        // Played round, the end runs into the start no harder than the bed moves
        // from one sample to the next anywhere else.
        float largestStep = 0.0f;
        for (size_t i = 1; i < bed.size(); ++i)
            largestStep = std::max(largestStep, std::abs(bed[i] - bed[i - 1]));
        EXPECT_LE(std::abs(bed.front() - bed.back()), largestStep) << Place::For(level).name;
        for (const Signal& other : beds) EXPECT_NE(other, bed) << Place::For(level).name;
        beds.push_back(bed);
    }
    EXPECT_EQ(beds[2], MakeAmbience(Place::For(2).ambience)) << "the same place sounds the same";
}

// The layers are heard where they belong: crickets on the salt flat at dusk, none
// in the pines.
TEST(AmbienceSoundsTest, ThePlacesCallsAreHeardWhereTheyBelong) {
    const Signal salt = MakeAmbience(Place::For(6).ambience);
    const Signal pines = MakeAmbience(Place::For(4).ambience);
    EXPECT_GT(BandShare(salt, 4700.0f), 1.8 * BandShare(pines, 4700.0f));
}

}  // namespace
}  // namespace content
