/*
 * Plays clips on a small rig through real engine frames and checks the pose that ends up on the
 * bones. Slide makes clips whose x position gives away the time they were sampled at, so most
 * expected values are plain sums of 0.1 s frames. A test adds its clips, starts one, steps the
 * engine and then reads the arm or the clip's state. The time scale is shared by the whole
 * process, so the test that pauses the game sets it back.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSubsystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// A clip that moves bone `path` along x from 0 to `to` over `length` seconds.
AnimationClipPtr Slide(const char* name, const char* path, float to, float length, WrapMode wrap) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->wrapMode = wrap;
    // Two keys make a straight line. With a target of 1 and a length of 1 s, x equals the time in
    // seconds: 0.3 after three frames.
    c->AddPositionKey(path, 0.0f, {0, 0, 0});
    c->AddPositionKey(path, length, {to, 0, 0});
    return c;
}

class AnimationTest : public ::testing::Test {
protected:
    // The engine must be declared before the rig and the arm, since members are initialised in
    // order and both objects are created in its active scene.
    Engine eng;
    GameObject& rig = eng.scenes().activeScene().Create("Rig");
    GameObject& arm = eng.scenes().activeScene().Create("Arm");
    Animation* anim = nullptr;
    AnimationTest() {
        arm.transform().SetParent(&rig.transform(), false);
        // Inside the scope the component does not wake yet, so automatic play is switched off
        // before it could take effect.
        World::BuildScope scope(eng.world());
        anim = &rig.AddComponent<Animation>();
        anim->playAutomatically = false;
    }
    float ArmX() const { return arm.transform().localPosition().x; }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) eng.Frame(dt);
    }
};

}  // namespace

TEST_F(AnimationTest, TourOfPlayingACharacter) {
    anim->AddClip(Slide("Idle", "Arm", 1.0f, 1.0f, WrapMode::Loop));
    anim->AddClip(Slide("Run", "Arm", -1.0f, 1.0f, WrapMode::Loop));
    ASSERT_TRUE(anim->Play("Idle"));
    Frames(3);
    EXPECT_NEAR(ArmX(), 0.3f, 1e-4f);  // sampled at the right time
    EXPECT_NEAR((*anim)["Idle"]->normalizedTime(), 0.3f, 1e-4f);

    anim->CrossFade("Run", 0.4f);
    // Two frames are 0.2 s of a 0.4 s fade, so each clip has half the weight. Idle keeps running
    // while it fades out, from 0.3 s to 0.5 s.
    Frames(2);
    EXPECT_NEAR((*anim)["Idle"]->weight, 0.5f, 1e-4f);
    EXPECT_NEAR((*anim)["Run"]->weight, 0.5f, 1e-4f);
    // Idle at 0.5 s (x 0.5) and Run at 0.2 s (x -0.2), half and half.
    EXPECT_NEAR(ArmX(), (0.5f - 0.2f) * 0.5f, 1e-4f);
    // The fade is now complete: Idle has stopped, and Run alone at 0.4 s puts the arm at -0.4.
    Frames(2);
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    EXPECT_TRUE(anim->IsPlaying("Run"));
    EXPECT_NEAR(ArmX(), -0.4f, 1e-4f);

    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, WrapModesAtTheEnd) {
    struct Case {
        WrapMode wrap;
        bool playingAfter;
        float x;  // pose after 1.3 s of a 1 s clip from 0 to 1
    };
    // After 1.3 s a loop is 0.3 s into its second round, a ping-pong has turned and come back 0.3
    // from the end to 0.7, and a clamped clip holds its end at 1.
    const Case cases[] = {
        {WrapMode::Once, false, 1.0f},  // last pose stays on the bone, the state stops
        {WrapMode::Loop, true, 0.3f},
        {WrapMode::PingPong, true, 0.7f},
        {WrapMode::ClampForever, true, 1.0f},
    };
    for (const Case& k : cases) {
        // Each case adds a clip under the same name, so the new one has to take the place of the
        // last.
        anim->AddClip(Slide("Clip", "Arm", 1.0f, 1.0f, k.wrap));
        // Playing a clip that is already playing keeps its time, so the looping cases must be
        // stopped first or the next one would not begin at zero.
        anim->Stop();
        anim->Play("Clip");
        Frames(13);
        EXPECT_EQ(anim->IsPlaying("Clip"), k.playingAfter) << static_cast<int>(k.wrap);
        EXPECT_NEAR(ArmX(), k.x, 1e-3f) << static_cast<int>(k.wrap);
        // A clip that plays once rewinds its state to zero at the end, although the bone keeps the
        // last pose.
        if (k.wrap == WrapMode::Once) {
            EXPECT_FLOAT_EQ((*anim)["Clip"]->normalizedTime(), 0.0f);
        }
        // The normalized time of a loop goes on counting rounds: it reads 1.3, while the pose is
        // taken at 0.3.
        if (k.wrap == WrapMode::Loop) {
            EXPECT_NEAR((*anim)["Clip"]->normalizedTime(), 1.3f, 1e-3f);
        }
    }
}

TEST_F(AnimationTest, QueuedClipStartsWhenTheCurrentOneEnds) {
    anim->AddClip(Slide("Shoot", "Arm", 1.0f, 0.5f, WrapMode::Once));
    anim->AddClip(Slide("Idle", "Arm", 2.0f, 1.0f, WrapMode::Loop));
    anim->Play("Shoot");
    anim->PlayQueued("Idle");
    // Shoot lasts 0.5 s, which is five frames. After four it still holds the queue back.
    Frames(4);
    EXPECT_TRUE(anim->IsPlaying("Shoot"));
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    // The fifth frame ends Shoot and starts Idle at time zero. The next frame moves Idle to 0.1 s,
    // and at 2 units a second that gives x = 0.2.
    Frames(1);
    EXPECT_FALSE(anim->IsPlaying("Shoot"));
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    Frames(1);
    EXPECT_NEAR(ArmX(), 0.2f, 1e-4f);
    // Nothing playing: a queued clip starts at once.
    anim->Stop();
    anim->PlayQueued("Shoot");
    EXPECT_TRUE(anim->IsPlaying("Shoot"));
}

TEST_F(AnimationTest, NormalizedTimeSpeedAndScaledTime) {
    anim->AddClip(Slide("Bolt", "Arm", 1.0f, 2.0f, WrapMode::Once));
    anim->Play("Bolt");
    AnimationState& s = *(*anim)["Bolt"];
    // Half of a 2 s clip is 1.0 s. One 0.1 s frame at double speed adds 0.2 s, and 1.2 s of 2 s is
    // 0.6.
    s.SetNormalizedTime(0.5f);
    s.speed = 2.0f;
    Frames(1);
    EXPECT_NEAR(s.normalizedTime(), 0.6f, 1e-4f);
    Time::SetTimeScale(0.0f);  // paused game: no animation
    Frames(3);
    EXPECT_NEAR(s.normalizedTime(), 0.6f, 1e-4f);
    Time::SetTimeScale(1.0f);
    // Playing a clip that is already playing keeps its time.
    anim->Play("Bolt");
    EXPECT_NEAR(s.normalizedTime(), 0.6f, 1e-4f);
}

TEST_F(AnimationTest, RotationsBlendAndMissingClipsAreRefused) {
    auto turn = std::make_shared<AnimationClip>();
    turn->name = "Turn";
    turn->wrapMode = WrapMode::ClampForever;
    turn->AddRotationKey("Arm", 0.0f, math::kIdentity);
    turn->AddRotationKey("Arm", 1.0f, math::AngleAxis(90.0f, math::kUp));
    anim->AddClip(turn);
    anim->Play("Turn");
    // Five frames are half of the 1 s turn, so the arm should stand at 45 degrees.
    Frames(5);
    const Quaternion expected =
        math::Lerp(math::kIdentity, math::AngleAxis(90.0f, math::kUp), 0.5f);
    EXPECT_NEAR(math::Angle(arm.transform().localRotation(), expected), 0.0f, 0.05f);
    // An unknown clip name returns false and leaves the current clip running.
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_TRUE(anim->IsPlaying("Turn"));
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClip) {
    auto& go = eng.scenes().activeScene().Create("Auto");
    Animation* a;
    {
        // The clip is set before the component wakes at the end of the scope. That is why it
        // already plays below, before a single frame has run.
        World::BuildScope scope(eng.world());
        a = &go.AddComponent<Animation>();
        a->clip = Slide("Idle", "", 1.0f, 1.0f, WrapMode::Loop);
        // The object has no renderer, and the clip still has to move it.
        a->cullingType = AnimationCullingType::BasedOnRenderers;
    }
    EXPECT_TRUE(a->IsPlaying("Idle"));
    Frames(2);
    EXPECT_NEAR(go.transform().localPosition().x, 0.2f, 1e-4f);
}
