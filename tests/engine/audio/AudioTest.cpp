/*
 * Checks sound playback, the WAV reader and writer, and the choice of sound output. The AudioTest
 * cases run an engine on the null backend, where a sound moves on by the step given to each frame,
 * so its place in the clip can be worked out by hand. They start or stop a source, step frames,
 * then read the result from the source, the system's list of sounds or the backend's voices. The
 * cases that open real outputs set ALSOFT_DRIVERS first, because OpenAL Soft reads it when it
 * starts up.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/util/Log.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Fills a clip with repeatable noise. At the default 1000 Hz a sample lasts one millisecond, so
// 0.25 s is 250 samples.
AudioClipPtr Tone(float seconds, int channels = 1, int rate = 1000) {
    auto c = std::make_shared<AudioClip>();
    c->name = "tone";
    c->frequency = rate;
    c->channels = channels;
    // The cast comes before the multiplication so that every channel gets the same whole number of
    // frames: 0.1 s of stereo at 8000 Hz is 800 frames, 1600 samples.
    c->samples.resize(static_cast<size_t>(seconds * rate) * channels);
    // The mask leaves 0 to 32767, so the shifted values run from -16000 to 16767 and fit 16 bits.
    for (size_t i = 0; i < c->samples.size(); ++i)
        c->samples[i] = static_cast<int16_t>((i * 2654435761u) & 0x7FFF) - 16000;
    return c;
}

class AudioTest : public ::testing::Test {
protected:
    // Must stay declared before audio, whose initialiser uses it. The engine owns the system, so
    // the reference lasts as long as eng does.
    Engine eng;
    AudioSystem& audio = eng.Add(
        std::make_unique<AudioSystem>(eng, AudioSystem::Options{AudioSystem::Backend::Null}));
    AudioSource& MakeSource(AudioClipPtr clip, bool loop = false) {
        // Holds back the source's waking until its clip and flags are set; playOnAwake would
        // otherwise be read too early.
        World::BuildScope scope(eng.world());
        auto& go = eng.scenes().activeScene().Create("Speaker");
        auto& s = go.AddComponent<AudioSource>();
        s.clip = std::move(clip);
        s.loop = loop;
        s.playOnAwake = false;
        return s;
    }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) eng.Frame(dt);
    }
};

}  // namespace

TEST_F(AudioTest, TourOfASourceOnTheNullBackend) {
    EXPECT_STREQ(audio.backendName(), "null");
    AudioSource& music = MakeSource(Tone(2.0f), /*loop=*/false);
    music.Play();
    EXPECT_TRUE(music.isPlaying());
    Frames(5);
    EXPECT_NEAR(music.time(), 0.5f, 1e-4f);

    music.Pause();
    EXPECT_FALSE(music.isPlaying());
    Frames(5);
    EXPECT_NEAR(music.time(), 0.5f, 1e-4f);  // a paused source keeps its place

    music.UnPause();
    Frames(3);
    EXPECT_NEAR(music.time(), 0.8f, 1e-4f);

    // Real time: pausing the game does not pause the music; pitch speeds it up.
    Time::SetTimeScale(0.0f);
    // Two frames of 0.1 s at pitch 2 cover 0.4 s of the clip, from 0.8 to 1.2, although game time
    // stands still.
    music.pitch = 2.0f;
    Frames(2);
    EXPECT_NEAR(music.time(), 1.2f, 1e-4f);
    Time::SetTimeScale(1.0f);

    // At pitch 2 these frames cover another 1.0 s, which would reach 2.2 s; a source that runs out
    // goes back to 0.
    Frames(5);  // past the end at 2 s
    EXPECT_FALSE(music.isPlaying());
    EXPECT_FLOAT_EQ(music.time(), 0.0f);
    EXPECT_TRUE(audio.Sounds().empty());
}

TEST_F(AudioTest, LoopWrapsAndStopRewinds) {
    AudioSource& s = MakeSource(Tone(1.0f), /*loop=*/true);
    s.Play();
    // 1.3 s into a 1 s loop leaves 0.3 s.
    Frames(13);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.3f, 1e-3f);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    s.UnPause();  // nothing to resume after a stop
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, OneShotsPlayAlongsideAndEndOnTheirOwn) {
    AudioSource& s = MakeSource(Tone(5.0f));
    s.volume = 0.5f;
    s.Play();
    s.PlayOneShot(Tone(0.25f), 0.5f);
    Frames(1);
    auto sounds = audio.Sounds();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_TRUE(sounds[1].oneShot);
    // The source's volume times the shot's own scale: 0.5 x 0.5.
    EXPECT_FLOAT_EQ(sounds[1].gain, 0.25f);
    EXPECT_NEAR(s.time(), 0.1f, 1e-4f);  // the one-shot leaves the source's own time alone
    // With the first frame this makes 0.4 s, past the one-shot's 0.25 s but well inside the 5 s
    // clip.
    Frames(3);
    sounds = audio.Sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_FALSE(sounds[0].oneShot);
}

TEST_F(AudioTest, ListenerVolumePositionAndGlobalPause) {
    auto& cam = eng.scenes().activeScene().Create("Camera");
    cam.AddComponent<AudioListener>();
    cam.transform().SetPosition({1, 2, 3});
    AudioSource& s = MakeSource(Tone(3.0f));
    s.spatialBlend = 1.0f;
    s.transform().SetPosition({10, 0, 0});
    s.Play();
    // Zero volume silences without stopping: the source still moves on by 0.1 s in the next frame.
    AudioListener::volume = 0.0f;
    Frames(1);
    const NullAudioBackend& null = *audio.nullBackend();
    EXPECT_FLOAT_EQ(null.listener().gain, 0.0f);
    EXPECT_EQ(null.listener().position, Vector3(1, 2, 3));
    EXPECT_EQ(null.voice(s.voice())->params.position, Vector3(10, 0, 0));
    EXPECT_TRUE(null.voice(s.voice())->params.spatial);

    // Three paused frames add nothing, so the one after the pause brings the time to 0.2 s, not
    // 0.5 s.
    AudioListener::pause = true;
    Frames(3);
    EXPECT_NEAR(s.time(), 0.1f, 1e-4f);
    AudioListener::pause = false;
    // Volume and pause are static and outlive this test's engine, so both are put back for
    // whichever test follows.
    AudioListener::volume = 1.0f;
    Frames(1);
    EXPECT_NEAR(s.time(), 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(null.listener().gain, 1.0f);
}

TEST_F(AudioTest, PlayOnAwakeDisableAndDestroy) {
    AudioClipPtr clip = Tone(3.0f);
    auto& go = eng.scenes().activeScene().Create("Ambience");
    AudioSource* s;
    {
        // The clip is assigned after AddComponent, yet the source plays once the scope closes,
        // with no call to Play.
        World::BuildScope scope(eng.world());
        s = &go.AddComponent<AudioSource>();
        s->clip = clip;
    }
    EXPECT_TRUE(s->isPlaying());
    go.SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    go.SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    Destroy(go);
    // The frame lets the destruction take effect. From here the check goes through the system,
    // since s may no longer be used.
    Frames(1);
    EXPECT_TRUE(audio.Sounds().empty());
}

TEST(WavFileTest, RoundTripAndRejections) {
    AudioClipPtr stereo = Tone(0.1f, 2, 8000);
    const testsupport::TempDir dir{"wav"};
    const auto path = dir / "shot.wav";
    ASSERT_TRUE(WavFile::Save(path, *stereo).ok());
    auto back = WavFile::Load(path);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ((*back)->channels, 2);
    EXPECT_EQ((*back)->frequency, 8000);
    EXPECT_EQ((*back)->samples, stereo->samples);
    // The name comes from the file's stem; the clip that was saved is called "tone".
    EXPECT_EQ((*back)->name, "shot");

    std::vector<uint8_t> bytes = WavFile::Encode(*stereo);
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        // Text that the error must contain, so that a file refused for the wrong reason fails the
        // test.
        const char* fragment;
    };
    // The header still promises the full 3200 bytes of samples, 10 more than are left.
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 10);
    // This and the next two change the low byte of a little-endian 16-bit header field: bits per
    // sample at 34, format at 20, channels at 22.
    std::vector<uint8_t> eightBit = bytes;
    eightBit[34] = 8;
    std::vector<uint8_t> floatFormat = bytes;
    floatFormat[20] = 3;
    std::vector<uint8_t> surround = bytes;
    surround[22] = 6;
    // 30 bytes end inside the format chunk, before its fields are complete.
    std::vector<uint8_t> headerOnly(bytes.begin(), bytes.begin() + 30);
    const Case cases[] = {
        {"truncated data", truncated, "truncated"},
        {"8-bit", eightBit, "8-bit"},
        {"float", floatFormat, "not PCM"},
        {"6 channels", surround, "channels"},
        {"cut header", headerOnly, "truncated"},
        {"not a wav", std::vector<uint8_t>{'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, "RIFF"},
    };
    for (const Case& k : cases) {
        auto r = WavFile::Decode(k.data.data(), k.data.size(), "bad.wav");
        ASSERT_FALSE(r.ok()) << k.what;
        EXPECT_NE(r.error().find(k.fragment), std::string::npos) << k.what << ": " << r.error();
        EXPECT_NE(r.error().find("bad.wav"), std::string::npos);
    }
    EXPECT_FALSE(WavFile::Load(dir / "missing.wav").ok());
}

// The real OpenAL path, on OpenAL Soft's own silent output driver so it runs on
// machines without a sound card. Skipped when the library was set up earlier in this
// process with other drivers (ctest runs each test in its own process).
TEST(OpenALBackendTest, PlaysPausesAndCachesBuffersOnARealContext) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    auto al = OpenALAudioBackend::Open();
    if (!al) GTEST_SKIP() << "no OpenAL device, not even the silent one";
    // One channel, because OpenAL places only mono buffers in space.
    AudioClipPtr clip = Tone(1.0f, 1, 22050);
    const VoiceId a = al->CreateVoice(), b = al->CreateVoice();
    ASSERT_NE(a, 0u);
    VoiceParams p;
    p.spatial = true;
    p.position = {0, 0, 5};
    al->Preload(clip);  // what a level does while it loads
    EXPECT_EQ(al->cachedBufferCount(), 1u);
    al->Play(a, clip, 0.25f, p);
    al->Play(b, clip, 0.0f, p);
    EXPECT_EQ(al->cachedBufferCount(), 1u);  // one upload per clip, before its first play
    VoiceStatus s = al->Status(a);
    EXPECT_TRUE(s.playing);
    // A real output runs on its own clock, so the time has a lower bound but no exact value.
    EXPECT_GE(s.time, 0.25f - 1e-3f);
    al->SetPaused(a, true);
    EXPECT_TRUE(al->Status(a).paused);
    al->Stop(b);
    EXPECT_FALSE(al->Status(b).playing);
    al->SetListener({});
    al->DestroyVoice(a);
    al->DestroyVoice(b);
}

TEST(AudioSystemTest, FallsBackToNullWithOneLineWhenNoDeviceOpens) {
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    // Must exist before the system is built, as the fallback is logged during construction.
    Log::Capture capture;
    Engine eng;
    AudioSystem audio(eng, AudioSystem::Options{AudioSystem::Backend::Auto});
    if (std::string(audio.backendName()) != "null") GTEST_SKIP() << "a sound device exists";
    EXPECT_EQ(capture.Count("no sound device"), 1u);
}
