// An impact is heard from where it happened, as late as sound takes to get from
// there to the listener.
#include "game/weapon/AS_SoundOnHit.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "tests/support/CoreFixture.h"

namespace {

class AS_SoundOnHitTest : public coretest::CoreTest {
protected:
    AS_SoundOnHitTest() {
        eng.Add(std::make_unique<engine::AudioSystem>(
            eng, engine::AudioSystem::Options{engine::AudioSystem::Backend::Null}));
        scene().Create("Ears").AddComponent<engine::AudioListener>();
    }
    // The listener sits at the origin, so placing the hit on the z axis makes `metres` the exact
    // distance the sound has to cover. With playOnAwake off, the source stays silent until
    // AS_SoundOnHit starts it, which is what lets isPlaying() measure the delay.
    engine::AudioSource& Impact(float metres) {
        engine::GameObject& go = scene().Create("SoundHit");
        go.transform().SetPosition({0.0f, 0.0f, metres});
        auto& source = go.AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        go.AddComponent<AS_SoundOnHit>().Sounds = {clip};
        return source;
    }
    engine::AudioClipPtr clip = [] {
        auto c = std::make_shared<engine::AudioClip>();
        c->frequency = 8000;
        c->samples.assign(8000, 0);  // one second
        return c;
    }();
};

TEST_F(AS_SoundOnHitTest, FarImpactsAreHeardAfterTheSoundHasTravelled) {
    engine::AudioSource& near = Impact(2.0f);
    // The expected speed of sound is 343 m/s: 171.5 / 343 = 0.5 s. The last two checks fall on
    // either side of that moment, and the one-second clip is still running at the later one.
    engine::AudioSource& far = Impact(171.5f);  // half a second away
    Frames(2);
    EXPECT_TRUE(near.isPlaying()) << "2 m is heard at once (6 ms)";
    EXPECT_FALSE(far.isPlaying());
    Frames(20);  // 0.4 s
    EXPECT_FALSE(far.isPlaying());
    Frames(10);  // 0.57 s
    EXPECT_TRUE(far.isPlaying());
}

}  // namespace
