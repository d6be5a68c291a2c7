// Clips whose samples come later: timed by their length alone on the null backend
// (which never makes them), made once on first need however many threads ask, and
// always as long as they said.
#include "engine/audio/DeferredSamples.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/util/Log.h"

using namespace engine;

namespace {

// A clip of `count` samples at 1000 Hz whose recipe returns `made` samples and counts its calls.
AudioClipPtr Later(size_t count, size_t made, std::atomic<int>& calls, int rate = 1000) {
    auto c = std::make_shared<AudioClip>();
    c->name = "later";
    c->frequency = rate;
    c->deferred = std::make_shared<const DeferredSamples>("later", count, [made, &calls] {
        ++calls;
        return std::vector<int16_t>(made, 1000);
    });
    return c;
}

}  // namespace

TEST(DeferredSamplesTest, TheNullBackendTimesTheClipWithoutMakingIt) {
    Engine eng;
    eng.Add(std::make_unique<AudioSystem>(eng, AudioSystem::Options{AudioSystem::Backend::Null}));
    std::atomic<int> calls = 0;
    const AudioClipPtr clip = Later(1500, 1500, calls);
    EXPECT_FLOAT_EQ(clip->Length(), 1.5f);
    AudioSource* source = nullptr;
    {
        World::BuildScope scope(eng.world());
        source = &eng.scenes().activeScene().Create("Speaker").AddComponent<AudioSource>();
        source->clip = clip;
        source->playOnAwake = false;
    }
    source->Play();
    for (int i = 0; i < 14; ++i) eng.Frame(0.1);
    EXPECT_TRUE(source->isPlaying()) << "still within its 1.5 s";
    eng.Frame(0.2);
    EXPECT_FALSE(source->isPlaying()) << "over at its length";
    EXPECT_EQ(calls, 0) << "nobody listens, so nothing is rendered";
    EXPECT_FALSE(clip->deferred->made());
}

// The real OpenAL path (its silent output driver): the upload makes the samples.
TEST(DeferredSamplesTest, ASoundOutputMakesTheSamplesWhenItFirstPlaysThem) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    auto al = OpenALAudioBackend::Open();
    if (!al) GTEST_SKIP() << "no OpenAL device, not even the silent one";
    std::atomic<int> calls = 0;
    const AudioClipPtr clip = Later(22050, 22050, calls, 22050);
    const VoiceId voice = al->CreateVoice();
    al->Play(voice, clip, 0.0f, VoiceParams{});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(al->Status(voice).playing);
    al->DestroyVoice(voice);
}

TEST(DeferredSamplesTest, ManyAskersMakeThemOnceAndSeeTheSameSamples) {
    std::atomic<int> calls = 0;
    const AudioClipPtr clip = Later(4000, 4000, calls);
    std::vector<const std::vector<int16_t>*> seen(8, nullptr);
    {
        std::vector<std::jthread> askers;
        for (size_t i = 0; i < seen.size(); ++i)
            askers.emplace_back([&, i] { seen[i] = &clip->Pcm(); });
    }
    EXPECT_EQ(calls, 1);
    for (const auto* s : seen) EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(seen[0]->size(), 4000u);
}

// A recipe that turns out another length is a fault in it: the clip keeps the length
// it was timed by, and the line says what to correct.
TEST(DeferredSamplesTest, ARecipeOfTheWrongLengthIsCutOrPaddedAndNamed) {
    for (const size_t made : {3000u, 5000u}) {
        Log::Capture capture;
        std::atomic<int> calls = 0;
        const AudioClipPtr clip = Later(4000, made, calls);
        const std::vector<int16_t>& pcm = clip->Pcm();
        ASSERT_EQ(pcm.size(), 4000u) << made;
        EXPECT_EQ(pcm.back(), made < 4000 ? 0 : 1000) << "padded with silence, or cut";
        EXPECT_EQ(clip->deferred->madeCount(), made);
        EXPECT_EQ(capture.Count("correct the count it is made with"), 1u) << made;
    }
}
