/*
 * Checks a set of synthesised sound clips by measuring their samples, then checks the pieces they
 * are built from. Small helpers reduce a clip to one number each: rough pitch, loudness, peak and
 * average step between samples. A table of expected lengths and tone colours drives one
 * parameterised test over a registry that is rendered once for the suite. The registry tests build
 * their own instances instead, because they look at clips before rendering or compare two
 * renderings. The remaining tests feed oscillators, filters, noise, glides, loop helpers and clip
 * conversion with small inputs whose results can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "content/sound/Biquad.h"
#include "content/sound/GameSounds.h"
#include "content/sound/Glide.h"
#include "content/sound/Noise.h"
#include "content/sound/Oscillator.h"
#include "content/sound/Synth.h"

namespace {

using content::GameSounds;

// A crude centre of the spectrum: a pure tone crosses zero twice a cycle, so
// half the crossing rate lands near where most of a sound's energy is.
double CrossingHz(const engine::AudioClip& clip) {
    int crossings = 0;
    for (size_t i = 1; i < clip.Pcm().size(); ++i) {
        // Zero counts as positive, so a stretch of digital silence adds no crossings, and a dip
        // from 5 to 0 and back to 5 adds none either.
        if ((clip.Pcm()[i - 1] < 0) != (clip.Pcm()[i] < 0)) ++crossings;
    }
    // A one-second 440 Hz sine crosses about 880 times, which gives 440.
    return 0.5 * crossings / clip.Length();
}

// Result is in 16-bit sample units, not 0 to 1. The clip must hold samples: an empty one gives
// 0/0, a NaN that fails any greater-than check.
double Rms(const engine::AudioClip& clip) {
    double sum = 0.0;
    for (int16_t s : clip.Pcm()) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(clip.Pcm().size()));
}

int PeakOf(const engine::AudioClip& clip) {
    int peak = 0;
    // Widened to int first, so that -32768 has a positive counterpart (32768).
    for (int16_t s : clip.Pcm()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Average jump between neighbouring samples, the yardstick for a loop's join. Needs at least two
// samples, since it divides by the number of gaps.
double MeanStep(const engine::AudioClip& clip) {
    double sum = 0.0;
    for (size_t i = 1; i < clip.Pcm().size(); ++i) {
        sum += std::abs(clip.Pcm()[i] - clip.Pcm()[i - 1]);
    }
    return sum / static_cast<double>(clip.Pcm().size() - 1);
}

// Any leaves the pitch unchecked; Dark and Bright put an upper or lower bound on the crossing
// rate.
enum class Colour { Any, Dark, Bright };

struct ClipCase {
    const char* name;
    float minSeconds;
    float maxSeconds;
    Colour colour;
    // Selects which end check applies: a smooth wrap for loops, near silence at both ends for
    // one-shots.
    bool loop = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the clip's name for a parameter
// instead of its raw bytes.
void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

// Names must match the registry's exactly, including case. They also become test name suffixes, so
// each has to be unique and made of letters, digits or underscores.
const ClipCase kClips[] = {
    {"BG", 20.0f, 30.0f, Colour::Any, true},  {"MainMenu", 10.0f, 20.0f, Colour::Any, true},
    {"Click", 0.02f, 0.15f, Colour::Bright},  {"tap", 0.03f, 0.3f, Colour::Any},
    {"dead", 1.5f, 5.0f, Colour::Dark},       {"Lion", 2.0f, 6.0f, Colour::Dark},
    {"Lioness", 1.0f, 3.0f, Colour::Dark},    {"Tiger", 1.0f, 4.0f, Colour::Dark},
    {"Gurilla", 2.0f, 6.0f, Colour::Dark},    {"Hyena", 2.0f, 6.0f, Colour::Any},
    {"Rhino", 1.5f, 4.0f, Colour::Dark},      {"Shot", 1.0f, 3.5f, Colour::Dark},
    {"Shot2", 1.5f, 4.0f, Colour::Dark},      {"BoltStart", 0.15f, 0.8f, Colour::Bright},
    {"BoltEnd", 0.15f, 0.8f, Colour::Bright}, {"ReloadStart", 0.2f, 1.0f, Colour::Any},
    {"ReloadEnd", 0.2f, 1.0f, Colour::Any},   {"CaseClink", 0.2f, 1.2f, Colour::Bright},
    {"HitFlesh", 0.1f, 0.8f, Colour::Dark},   {"HitGround", 0.2f, 1.2f, Colour::Bright},
};

class GameSoundsTest : public ::testing::TestWithParam<ClipCase> {
public:
    // Rendering every clip takes a noticeable fraction of a second; one set
    // serves all the cases.
    static void SetUpTestSuite() {
        sounds_ = std::make_unique<GameSounds>();
        sounds_->MakeAll();
    }
    // Releases the clips when the suite ends rather than at static destruction.
    static void TearDownTestSuite() { sounds_.reset(); }

protected:
    static const GameSounds& Sounds() { return *sounds_; }

private:
    // Static because GoogleTest makes a new fixture object for each case; a plain member would
    // mean rendering the set again every time.
    static inline std::unique_ptr<GameSounds> sounds_;
};

TEST_P(GameSoundsTest, ClipIsAudibleUnclippedAndOfSensibleLength) {
    const ClipCase& c = GetParam();
    const engine::AudioClipPtr clip = Sounds().Get(c.name);
    // Stops the case here on a missing name, since the lines below dereference the clip.
    ASSERT_TRUE(clip) << "no clip named " << c.name;
    EXPECT_EQ(clip->name, c.name);
    EXPECT_EQ(clip->frequency, content::kSoundRate);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_GE(clip->Length(), c.minSeconds);
    EXPECT_LE(clip->Length(), c.maxSeconds);

    const int peak = PeakOf(*clip);
    // Also catches the negative end: a sample of -32768 gives a peak of 32768.
    EXPECT_LT(peak, 32767) << "the loudest sample sits at full scale: it has clipped";
    EXPECT_GT(peak, 8000) << "normalised clips peak well above this";
    EXPECT_GT(Rms(*clip), 300.0) << "mostly silence";

    const double hz = CrossingHz(*clip);
    if (c.colour == Colour::Dark) {
        EXPECT_LT(hz, 700.0) << "should be low and heavy";
    } else if (c.colour == Colour::Bright) {
        EXPECT_GT(hz, 1500.0) << "should be short and bright";
    }

    if (c.loop) {
        // The wrap from the last sample to the first must be no bigger than
        // the steps inside the music, or every repeat clicks.
        const double join = std::abs(clip->Pcm().front() - clip->Pcm().back());
        EXPECT_LT(join, 3.0 * MeanStep(*clip)) << "loop join jumps by " << join;
    } else {
        // One-shots begin and end in silence, so starting or stopping one never clicks.
        EXPECT_LE(std::abs(clip->Pcm().front()), 64);
        EXPECT_LE(std::abs(clip->Pcm().back()), 64);
    }
}

INSTANTIATE_TEST_SUITE_P(AllClips, GameSoundsTest, ::testing::ValuesIn(kClips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameSoundsRegistry, EveryNamedClipIsCoveredByTheTable) {
    std::set<std::string> tabled;
    for (const ClipCase& c : kClips) tabled.insert(c.name);
    std::set<std::string> named;
    for (auto n : GameSounds::Names()) named.insert(std::string(n));
    // Set equality works both ways: a clip added to the registry without a table row fails, and so
    // does a row whose clip is gone.
    EXPECT_EQ(named, tabled);
    for (const ClipCase& c : kClips) EXPECT_EQ(GameSounds::IsLoop(c.name), c.loop) << c.name;
}

// A clip's length is known before its samples (a run with no sound output never
// renders them and must still time every sound as a run with sound does).
TEST(GameSoundsRegistry, EveryClipIsAsLongBeforeItsSamplesAsAfter) {
    // A fresh registry, not the suite's shared one, whose clips have already been rendered by
    // MakeAll.
    const GameSounds sounds;
    for (auto name : GameSounds::Names()) {
        const auto clip = sounds.Get(name);
        ASSERT_TRUE(clip && clip->deferred) << name;
        EXPECT_FALSE(clip->deferred->made()) << name << " was rendered before anybody asked";
        // Order matters: the promised count is read before Pcm(), which triggers the rendering,
        // and madeCount() is compared only after it.
        const size_t said = clip->SampleCount();
        EXPECT_EQ(clip->Pcm().size(), said) << name;
        EXPECT_EQ(clip->deferred->madeCount(), said)
            << name << " renders " << clip->deferred->madeCount()
            << " samples: write that count in its recipe";
    }
}

TEST(GameSoundsRegistry, TwoRegistriesRenderIdenticalSamples) {
    const GameSounds first;
    const GameSounds second;
    for (auto name : GameSounds::Names()) {
        const auto a = first.Get(name);
        const auto b = second.Get(name);
        ASSERT_TRUE(a && b) << name;
        EXPECT_NE(a, b) << "each registry renders its own";
        // Compared inside EXPECT_TRUE so that a mismatch doesn't print two whole sample buffers.
        EXPECT_TRUE(a->Pcm() == b->Pcm()) << name << " differs between runs";
    }
}

TEST(GameSoundsRegistry, UnknownNamesGiveNull) {
    const GameSounds sounds;
    // Lookup is exact: wrong case, a trailing space or newline, a near spelling and the empty name
    // all miss.
    for (const char* name : {"", "lion", "Gorilla", "Shot3", "BG ", "dead\n"}) {
        EXPECT_EQ(sounds.Get(name), nullptr) << "'" << name << "'";
    }
    EXPECT_EQ(sounds.Get("Lion"), sounds.Get("Lion")) << "a clip is rendered once and shared";
}

TEST(GameSoundsVoices, LionessIsHigherAndShorterThanLion) {
    const GameSounds sounds;
    const auto lion = sounds.Get("Lion");
    const auto lioness = sounds.Get("Lioness");
    ASSERT_TRUE(lion && lioness);
    EXPECT_LT(lioness->Length(), lion->Length());
    EXPECT_GT(CrossingHz(*lioness), 1.2 * CrossingHz(*lion));
}

// --- the building blocks ---

struct ToneCase {
    content::Oscillator::Shape shape;
    float hz;
};

// Two oscillators built with the same arguments run side by side, one filling a block and one
// stepping sample by sample.
TEST(SynthOscillator, BulkRenderingMatchesSampleBySample) {
    using Shape = content::Oscillator::Shape;
    const ToneCase cases[] = {{Shape::Saw, 37.0f},      {Shape::Saw, 440.0f},
                              {Shape::Saw, 3100.0f},    {Shape::Saw, 7000.0f},
                              {Shape::Sine, 440.0f},    {Shape::Square, 220.0f},
                              {Shape::Triangle, 880.0f}};
    for (const ToneCase& c : cases) {
        content::Oscillator bulk(c.shape, c.hz, content::kSoundRate, 0.3f);
        content::Oscillator single(c.shape, c.hz, content::kSoundRate, 0.3f);
        // Prefilled with 0.25 to show that AddTo mixes into the buffer instead of overwriting it;
        // each result should be 0.25 plus half the sample.
        std::vector<float> out(2205 + 17, 0.25f);  // not a whole number of blocks
        bulk.AddTo(out, 0.5f);
        float worst = 0.0f;
        for (float s : out) worst = std::max(worst, std::fabs(s - (0.25f + 0.5f * single.Next())));
        // Only float rounding of the phase may differ, which shows as a
        // sliver of an edge moving; a misplaced edge correction would be ~1.
        EXPECT_LT(worst, 0.05f) << static_cast<int>(c.shape) << " at " << c.hz << " Hz";
    }
}

TEST(SynthOscillator, SineHasThePitchAskedFor) {
    content::Oscillator tone(content::Oscillator::Shape::Sine, 440.0f, content::kSoundRate);
    int crossings = 0;
    float last = tone.Next();
    // Starts at 1 because the first sample is already taken, so exactly one second is examined:
    // 440 cycles with two crossings each. The tolerance of 2 covers the ends.
    for (int i = 1; i < content::kSoundRate; ++i) {
        const float s = tone.Next();
        if ((last < 0.0f) != (s < 0.0f)) ++crossings;
        last = s;
    }
    EXPECT_NEAR(crossings, 880, 2);
}

// The test tone has a peak of about 1, so the filtered peak can be read directly as the gain at
// toneHz.
struct FilterCase {
    content::Biquad::Type type;
    float cutoff;
    float q;
    float toneHz;
    float minGain;
    float maxGain;
};

TEST(SynthBiquad, PassesAndStopsTheRightBands) {
    using Type = content::Biquad::Type;
    const FilterCase cases[] = {
        {Type::LowPass, 500.0f, 0.707f, 100.0f, 0.9f, 1.1f},
        {Type::LowPass, 500.0f, 0.707f, 4000.0f, 0.0f, 0.03f},
        {Type::HighPass, 2000.0f, 0.707f, 8000.0f, 0.9f, 1.1f},
        {Type::HighPass, 2000.0f, 0.707f, 200.0f, 0.0f, 0.02f},
        {Type::BandPass, 1000.0f, 2.0f, 1000.0f, 0.9f, 1.1f},
        {Type::BandPass, 1000.0f, 2.0f, 100.0f, 0.0f, 0.08f},
        {Type::BandPass, 1000.0f, 2.0f, 8000.0f, 0.0f, 0.08f},
    };
    for (const FilterCase& c : cases) {
        content::Biquad filter(c.type, c.cutoff, c.q, content::kSoundRate);
        content::Oscillator tone(content::Oscillator::Shape::Sine, c.toneHz, content::kSoundRate);
        float peak = 0.0f;
        // Runs half a second and measures only the second quarter, after the filter's start-up
        // transient has died away.
        for (int i = 0; i < content::kSoundRate / 2; ++i) {
            const float y = filter.Process(tone.Next());
            if (i > content::kSoundRate / 4) peak = std::max(peak, std::fabs(y));  // settled
        }
        EXPECT_GE(peak, c.minGain) << static_cast<int>(c.type) << " " << c.toneHz << " Hz";
        EXPECT_LE(peak, c.maxGain) << static_cast<int>(c.type) << " " << c.toneHz << " Hz";
    }
}

TEST(SynthNoise, SameSeedSameSequenceAndInRange) {
    content::Noise a(7), b(7), c(8);
    int same = 0;
    // All three generators advance once per pass, so each comparison is between samples at the
    // same position.
    for (int i = 0; i < 1000; ++i) {
        const float x = a.White();
        ASSERT_EQ(x, b.White());
        ASSERT_GE(x, -1.0f);
        ASSERT_LT(x, 1.0f);
        if (x == c.White()) ++same;
    }
    EXPECT_LT(same, 5) << "neighbouring seeds should give unrelated noise";
}

TEST(SynthGlide, ExponentialGlideMovesEvenlyInPitchThenHolds) {
    const float rate = 1000.0f;
    // Two octaves in 1000 samples. Halfway is 100 × 4^0.5 = 200; a glide linear in hertz would
    // read 250 there.
    content::Glide glide({{0.0f, 100.0f}, {1.0f, 400.0f}}, rate);
    std::vector<float> values;
    for (int i = 0; i < 1500; ++i) values.push_back(glide.Next());
    EXPECT_FLOAT_EQ(values[0], 100.0f);
    EXPECT_NEAR(values[500], 200.0f, 0.5f) << "halfway in time is one octave up of two";
    EXPECT_NEAR(values[1000], 400.0f, 0.5f);
    EXPECT_NEAR(values[1499], 400.0f, 0.01f);
    // Asked by time after 1500 calls to Next(), so At() must not depend on how far the glide has
    // advanced.
    EXPECT_NEAR(glide.At(0.5f), 200.0f, 0.01f);
}

TEST(SynthLoop, CrossfadeCarriesTheOverrunIntoTheHead) {
    // A tone that does not fit the loop a whole number of times: cut plainly,
    // its end would jump against its start.
    const size_t loop = 1000;
    const size_t fade = 200;
    content::Signal rendered(loop + fade);
    for (size_t i = 0; i < rendered.size(); ++i) {
        rendered[i] = std::sin(2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 77.7f);
    }
    const content::Signal looped = content::CrossfadeLoop(rendered, loop);
    ASSERT_EQ(looped.size(), loop);
    // The faded head begins with the overrun, so looped.front() is near rendered[1000] while
    // looped.back() is rendered[999]: the join becomes an ordinary step of the tone.
    const float naturalStep = std::fabs(rendered[loop] - rendered[loop - 1]);
    EXPECT_NEAR(std::fabs(looped.front() - looped.back()), naturalStep, 0.02f);
    // Past the fade, samples must be copied bit for bit.
    for (size_t i = fade; i < loop; ++i) ASSERT_EQ(looped[i], rendered[i]) << i;
}

TEST(SynthLoop, NotesRingingPastTheEndComeBackAtTheHead) {
    content::Signal loop(10, 0.0f);
    const content::Signal note = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    // From offset 8 at gain 2, the note puts 2 and 4 in slots 8 and 9, then 6, 8 and 10 in slots 0
    // to 2. Offset 21 wraps to 1 and adds 1 to 5 in slots 1 to 5, so slot 1 ends as 8 + 1 = 9.
    content::MixWrapped(loop, note, 8, 2.0f);
    content::MixWrapped(loop, note, 21, 1.0f);  // offsets past one cycle wrap too
    const content::Signal expected = {6.0f, 9.0f, 12.0f, 3.0f, 4.0f, 5.0f, 0.0f, 0.0f, 2.0f, 4.0f};
    EXPECT_EQ(loop, expected);
}

TEST(SynthClip, NormalisesBelowFullScaleAndKeepsSilenceSilent) {
    const content::Signal loud = {0.0f, 3.0f, -6.0f, 1.5f};
    const auto clip = content::ToClip("loud", loud, 1.0f);
    EXPECT_LT(PeakOf(*clip), 32767);
    EXPECT_GT(PeakOf(*clip), 32000);
    // The largest magnitude here is the negative sample, so scaling has to go by absolute value
    // and keep the sign.
    EXPECT_EQ(clip->Pcm()[2], -PeakOf(*clip));
    EXPECT_NEAR(clip->Pcm()[1], -clip->Pcm()[2] / 2, 1);

    const auto half = content::ToClip("half", loud, 0.5f);
    EXPECT_NEAR(PeakOf(*half), 16384, 2);

    // A peak of zero leaves nothing to scale by; the result must stay at zero.
    const auto silent = content::ToClip("silent", content::Signal(100, 0.0f), 0.9f);
    EXPECT_EQ(PeakOf(*silent), 0);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto broken = content::ToClip("broken", content::Signal{0.5f, nan, -0.25f}, 0.5f);
    EXPECT_EQ(broken->Pcm()[1], 0) << "an unconvertible sample becomes silence";
    EXPECT_NEAR(broken->Pcm()[0], 16384, 2) << "and does not upset the scaling of the rest";
}

}  // namespace
