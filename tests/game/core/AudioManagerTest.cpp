/*
 * Plays clips through the audio manager and compares its sources with what the sound system is
 * really playing. Music, the extra bed and effects each have a source of their own, which the
 * manager makes when one is first needed. The static sound switch decides whether a request plays
 * or at most prepares its source, so the destructor turns it on again for the next test. Time
 * passes only through frames, 60 to the second, which lets the tests reason about playback
 * positions.
 */
#include "game/core/AudioManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/CoreFixture.h"

using coretest::CoreTest;

namespace {

// Makes a silent clip whose length comes from its sample count: 2 s at 8000 Hz is 16000 samples.
// The tests depend on these lengths to know whether a clip is still playing.
engine::AudioClipPtr MakeClip(const std::string& name, float seconds = 2.0f) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->frequency = 8000;
    clip->samples.assign(static_cast<size_t>(seconds * 8000.0f), 0);
    return clip;
}

class AudioManagerTest : public CoreTest {
protected:
    AudioManagerTest() {
        AudioManager::isSoundOn = true;
        audio = &eng.Add(std::make_unique<engine::AudioSystem>(
            eng, engine::AudioSystem::Options{engine::AudioSystem::Backend::Null}));
        camera = &scene().Create("Main Camera");
        // The manager hangs its music source under the object with this tag.
        camera->SetTag("MainCamera");
        am = &scene().Create("Audio").AddComponent<AudioManager>();
        am->BG = MakeClip("BG");
        am->MainMenu = MakeClip("MainMenu");
        am->Click = MakeClip("Click", 0.5f);
        am->Lion = MakeClip("Lion");
    }
    ~AudioManagerTest() override { AudioManager::isSoundOn = true; }

    // The clip the sound output is really playing on that source, or null.
    engine::AudioClipPtr Sounding(const engine::AudioSource* source) const {
        // Paused sounds and one-shots are passed over, so a one-shot from the same source is not
        // taken for the clip of its channel.
        for (const auto& s : audio->Sounds())
            if (s.source.Get() == source && !s.paused && !s.oneShot) return s.clip;
        return nullptr;
    }
    // The cast cuts off fractions, so the added half rounds to the nearest frame: 0.25 s gives 15.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    engine::AudioSystem* audio = nullptr;
    engine::GameObject* camera = nullptr;
    AudioManager* am = nullptr;
};

TEST_F(AudioManagerTest, SoundOffThenEnteringALevelPreparesSilentChannels) {
    AudioManager::isSoundOn = false;
    am->PlaySingleBG(am->BG, 1.0f, false);
    am->PlaySingleExtraBG(am->Lion, 0.5f, true);
    Frames(2);

    ASSERT_TRUE(am->soundSource);
    ASSERT_TRUE(am->soundExtraSource);
    EXPECT_EQ(am->soundSource->clip, am->BG);
    EXPECT_FLOAT_EQ(am->soundSource->volume, 1.0f);
    EXPECT_TRUE(am->soundSource->loop) << "looping while off, whatever was asked";
    EXPECT_EQ(am->soundExtraSource->clip, am->Lion);
    EXPECT_FLOAT_EQ(am->soundExtraSource->volume, 0.5f);
    EXPECT_TRUE(am->soundExtraSource->loop);
    EXPECT_FALSE(am->soundSource->isPlaying());
    EXPECT_FALSE(am->soundExtraSource->isPlaying());
    EXPECT_TRUE(audio->Sounds().empty());
    EXPECT_EQ(am->soundSource->gameObject().name(), "BG");
    EXPECT_EQ(am->soundSource->transform().parent(), &camera->transform());

    // The menu's sound button switching on again.
    engine::AudioListener::volume = 1.0f;
    AudioManager::isSoundOn = true;
    // Play is enough here, because the clip and volume were already set while the sound was off.
    if (am->soundSource && !am->soundSource->isPlaying()) am->soundSource->Play();
    Frames();
    EXPECT_EQ(Sounding(am->soundSource.Get()), am->BG);
}

TEST_F(AudioManagerTest, MusicPausedPartWayCarriesOnInsteadOfRestarting) {
    am->PlaySingleBG(am->MainMenu, 0.5f, true);
    Seconds(0.5f);
    ASSERT_TRUE(am->soundSource->isPlaying());
    am->stopSingle();
    const float pausedAt = am->soundSource->time();
    // Half a second was played; the bound leaves some room for the start.
    EXPECT_GT(pausedAt, 0.4f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(am->soundSource->time(), pausedAt);

    am->PlaySingleBG(am->MainMenu, 0.5f, true);
    EXPECT_TRUE(am->soundSource->isPlaying());
    // Read before another frame runs, so the position must be exactly the paused one. A restart
    // would give about zero.
    EXPECT_FLOAT_EQ(am->soundSource->time(), pausedAt);
    Seconds(0.25f);
    EXPECT_GT(am->soundSource->time(), pausedAt);

    // Another clip on the same channel starts that clip from its beginning.
    am->PlaySingleBG(am->BG, 1.0f, true);
    Frames();
    EXPECT_EQ(Sounding(am->soundSource.Get()), am->BG);
    // One frame into a new clip is about 0.017 s, while a position carried over from the old clip
    // would be above 0.4.
    EXPECT_LT(am->soundSource->time(), 0.1f);
}

TEST_F(AudioManagerTest, EffectsDoNotRestartAndAreNotCreatedWhileOff) {
    AudioManager::isSoundOn = false;
    // Counting all objects in the world also catches a source that was made but not stored in the
    // manager.
    const size_t objects = eng.world().objects().size();
    am->PlaySingleSFX(am->Click, 1.0f);
    EXPECT_FALSE(am->sfxSource);
    EXPECT_EQ(eng.world().objects().size(), objects) << "no source is made while off";
    am->PlayOnShot(am->Click, 1.0f, {});
    EXPECT_EQ(eng.world().objects().size(), objects);

    AudioManager::isSoundOn = true;
    am->PlaySingleSFX(am->Click, 1.0f);
    ASSERT_TRUE(am->sfxSource);
    EXPECT_FALSE(am->sfxSource->loop);
    // Click lasts 0.5 s, so after 0.25 s it is still playing and the second request must leave it
    // alone.
    Seconds(0.25f);
    const float t = am->sfxSource->time();
    ASSERT_GT(t, 0.2f);
    am->PlaySingleSFX(am->Click, 1.0f);
    EXPECT_FLOAT_EQ(am->sfxSource->time(), t) << "still playing: no new start";

    // Off again with a channel in place: set up, silent.
    Seconds(0.5f);
    AudioManager::isSoundOn = false;
    am->PlaySingleSFX(am->Lion, 0.7f);
    EXPECT_EQ(am->sfxSource->clip, am->Lion);
    EXPECT_TRUE(am->sfxSource->loop);
    EXPECT_FALSE(am->sfxSource->isPlaying());
}

TEST_F(AudioManagerTest, ReplacementSourcesGoWithTheCameraAndComeBackOnDemand) {
    // The new scene brings its own tagged camera, so the manager has somewhere to put the next
    // source.
    eng.scenes().SetBuildList(
        {{"Hunt", [](engine::Scene& s) { s.Create("Main Camera").SetTag("MainCamera"); }}});
    am->PlaySingleBG(am->BG, 1.0f, true);
    ASSERT_TRUE(am->soundSource);
    eng.scenes().LoadScene(0);
    Frames(2);
    ASSERT_TRUE(AudioManager::instance) << "the audio manager itself survives";
    // The next request starts from this empty reference and makes a new source under the new
    // camera.
    EXPECT_FALSE(am->soundSource) << "the old camera took its source with it";

    am->PlaySingleBG(am->BG, 1.0f, true);
    ASSERT_TRUE(am->soundSource);
    EXPECT_EQ(am->soundSource->transform().parent(),
              &engine::GameObject::FindWithTag("MainCamera")->transform());
    Frames();
    EXPECT_EQ(Sounding(am->soundSource.Get()), am->BG);
}

TEST_F(AudioManagerTest, ResumeAndStopsLeaveOthersAlone) {
    // Nothing was played before, so the clip and the volume of 0.3 come from the manager itself.
    am->resumeBGSound();
    ASSERT_TRUE(am->soundSource) << "no music channel: it is made and plays BG";
    EXPECT_EQ(am->soundSource->clip, am->BG);
    EXPECT_FLOAT_EQ(am->soundSource->volume, 0.3f);
    EXPECT_TRUE(am->soundSource->isPlaying());

    am->PlaySingleExtraBG(am->Lion, 0.5f, true);
    am->stopExtraSFx(am->soundExtraSource);
    EXPECT_FALSE(am->soundExtraSource->isPlaying());
    am->stopSFx({});  // a missing source is ignored
    EXPECT_TRUE(am->soundSource->isPlaying());

    am->PlaySingleBG(nullptr, 1.0f, true);  // no clip: nothing changes
    EXPECT_EQ(am->soundSource->clip, am->BG);
}

}  // namespace

TEST_F(AudioManagerTest, ShotsDuckBothBedsUnderTheirLevelsAndTheyComeBack) {
    // A bed's volume is the requested volume times its level, times duckLevel just after a shot.
    // For the extra bed that is 0.5 * 0.25 = 0.125, and 0.04375 when ducked.
    am->musicLevel = 0.8f;
    am->ambientLevel = 0.25f;
    am->duckLevel = 0.35f;
    am->duckSeconds = 0.9f;
    am->PlaySingleBG(am->BG, 1.0f, true);
    am->PlaySingleExtraBG(am->Lion, 0.5f, true);
    EXPECT_FLOAT_EQ(am->soundSource->volume, 0.8f);
    EXPECT_FLOAT_EQ(am->soundExtraSource->volume, 0.125f);

    am->DuckForShot();
    EXPECT_FLOAT_EQ(am->soundSource->volume, 0.8f * 0.35f) << "at once, under the shot";
    EXPECT_FLOAT_EQ(am->soundExtraSource->volume, 0.125f * 0.35f);
    // Part of the way through the 0.9 s recovery, so the volume lies between 0.28 and 0.8.
    Seconds(0.5f);
    const float halfway = am->soundSource->volume;
    EXPECT_GT(halfway, 0.8f * 0.35f);
    EXPECT_LT(halfway, 0.8f);
    // A second shot ducks again from wherever the beds are.
    am->DuckForShot();
    EXPECT_FLOAT_EQ(am->soundSource->volume, 0.8f * 0.35f);
    // Real time: slow motion after a shot does not hold the music down.
    engine::Time::SetTimeScale(0.1f);
    // Longer than the 0.9 s recovery in real time. Counted in scaled time only 0.12 s would pass,
    // and the music would still be low.
    Seconds(1.2f);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_FLOAT_EQ(am->soundSource->volume, 0.8f);
    EXPECT_FLOAT_EQ(am->soundExtraSource->volume, 0.125f);
    // A request while ducked keeps the duck and takes the new volume.
    am->DuckForShot();
    am->PlaySingleBG(am->BG, 0.5f, true);
    // The duck is applied to the new request: 0.5 * 0.8 * 0.35 = 0.14, where a request that ended
    // the duck would give 0.4.
    EXPECT_FLOAT_EQ(am->soundSource->volume, 0.5f * 0.8f * 0.35f);
}
