/*
 * Runs tweens through a real Engine, stepping it by fixed frames and then reading the Transform or
 * UIRect they drive. At the default step of 0.1 s, five frames are half of a one-second tween, so
 * most expected values are the ease curve's result at the half or the end. gtest builds a new
 * fixture, and with it a new Engine, for each test. Time scale and screen size are set through
 * static calls instead, so the tests that change them set them again before they end.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSubsystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    // go and t are references taken out of eng, and members initialise in declaration order, so
    // eng has to stay first.
    Engine eng;
    GameObject& go = eng.scenes().activeScene().Create("Banner");
    Transform& t = go.transform();
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) eng.Frame(dt);
    }
    // The same heading can read as 0 or 360, so tests compare it through DeltaAngle, not by plain
    // subtraction.
    float Yaw() const { return t.localEulerAngles().y; }
};

}  // namespace

TEST_F(TweenTest, TourOfAMissionBanner) {
    t.SetPosition({5, 0, 0});
    int done = 0;
    TweenHandle h = Tween::MoveY(t, 128.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Frames(5);
    EXPECT_NEAR(t.position().y, 64.0f, 1e-3f);
    EXPECT_FLOAT_EQ(t.position().x, 5.0f);
    EXPECT_TRUE(h.IsActive());
    Frames(5);
    EXPECT_FLOAT_EQ(t.position().y, 128.0f);  // exactly there at the duration
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(h.IsActive());
    // Frames past the end must not fire the callback a second time.
    Frames(2);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tween::MoveY(t, 1.0f, 1.0f);
    Frames(5);
    EXPECT_NEAR(t.position().y, 0.75f, 1e-4f);  // 0.5 * (2 - 0.5)
}

TEST_F(TweenTest, ShortestPathLocalRotation) {
    // From 350 to 10 is +20 degrees the short way and -340 the long way.
    t.SetLocalEulerAngles({0, 350, 0});
    Tween::LocalRotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    // Through 0, not back through 180: halfway is 0 (or 360).
    EXPECT_NEAR(math::DeltaAngle(Yaw(), 0.0f), 0.0f, 0.05f);
    Frames(5);
    EXPECT_NEAR(math::DeltaAngle(Yaw(), 10.0f), 0.0f, 0.05f);
}

TEST_F(TweenTest, IncrementalEndlessRotationKeepsAdding) {
    Tween::LocalRotate(t, {0, 90, 0}, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    // 2.5 loops of 90 degrees make 225; a loop that restarted would show 45 here.
    Frames(25);
    EXPECT_NEAR(math::DeltaAngle(Yaw(), 225.0f), 0.0f, 0.05f);
    Frames(30);
    EXPECT_NEAR(math::DeltaAngle(Yaw(), 135.0f), 0.0f, 0.05f);  // 495 degrees in all
}

TEST_F(TweenTest, LocalAxisAddTurnsThroughTheAngles) {
    // A shortest-path turn from 0 to 360 would not move at all; adding about the axis sweeps the
    // full circle, so halfway is 180.
    Tween::LocalRotate(t, {0, 360, 0}, 1.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(math::DeltaAngle(Yaw(), 180.0f), 0.0f, 0.05f);
}

TEST_F(TweenTest, PingPongScaleAndRestartLoops) {
    Tween::Scale(t, 1.1f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // Sampled every 0.5 s: up to 1.1 at 1 s, back to 1.0 at 2 s, then rising again.
    const float expected[] = {1.05f, 1.1f, 1.05f, 1.0f, 1.05f};
    for (float e : expected) {
        Frames(5);
        EXPECT_NEAR(t.localScale().x, e, 1e-4f);
    }

    GameObject& other = eng.scenes().activeScene().Create("Other");
    int done = 0;
    Tween::LocalMove(other.transform(), {2, 0, 0}, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Restart)
        .OnComplete([&] { ++done; });
    Frames(7);
    EXPECT_NEAR(other.transform().localPosition().x, 0.8f, 1e-4f);  // second loop, 0.2 s in
    Frames(3);
    EXPECT_FLOAT_EQ(other.transform().localPosition().x, 2.0f);
    // Completion counts once for the whole tween, not once per loop.
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, PausedByTimeScaleUnlessOnRealTime) {
    GameObject& ui = eng.scenes().activeScene().Create("Menu");
    Tween::MoveY(t, 10.0f, 1.0f).SetEase(Ease::Linear);
    Tween::MoveY(ui.transform(), 10.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    Frames(5);
    EXPECT_FLOAT_EQ(t.position().y, 0.0f);
    EXPECT_NEAR(ui.transform().position().y, 5.0f, 1e-4f);
    // Restoring the scale resumes the first tween from 0, since the paused 0.5 s did not count for
    // it; five more frames bring it to 5.
    Time::SetTimeScale(1.0f);
    Frames(5);
    EXPECT_NEAR(t.position().y, 5.0f, 1e-4f);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenItStarts) {
    Tween::MoveY(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(3);
    t.SetPosition({0, 4, 0});  // moved during the delay
    // The 0.5 s delay has just run out, so y still holds the moved value. Halfway from 4 to 10 is
    // then 7; a start value read at creation would give 5.
    Frames(2);
    EXPECT_FLOAT_EQ(t.position().y, 4.0f);
    Frames(5);
    EXPECT_NEAR(t.position().y, 7.0f, 1e-4f);
}

TEST_F(TweenTest, KilledWithTheTargetAndByHand) {
    GameObject& doomed = eng.scenes().activeScene().Create("Doomed");
    int done = 0;
    Tween::Scale(doomed.transform(), 3.0f, 1.0f).OnComplete([&] { ++done; });
    TweenHandle h = Tween::MoveY(t, 10.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    Destroy(doomed);
    // Long enough for the tween on t to finish too, so a count of zero covers both the destroyed
    // target and the completed tween.
    Frames(10);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(eng.Get<TweenSubsystem>().activeCount(), 0u);

    h = Tween::MoveY(t, 20.0f, 1.0f);
    Frames(1);
    // Kill without completing leaves y where the last frame put it.
    h.Kill();
    const float y = t.position().y;
    Frames(3);
    EXPECT_FLOAT_EQ(t.position().y, y);
    Tween::MoveY(t, 30.0f, 1.0f);
    // The result is the number of tweens killed: 1, because the one behind h is already gone.
    // Completing jumps straight to the end value without a frame.
    EXPECT_EQ(Tween::Kill(t, /*complete=*/true), 1);
    EXPECT_FLOAT_EQ(t.position().y, 30.0f);
    h.SetEase(Ease::Linear).Kill();  // a finished handle is harmless
}

TEST_F(TweenTest, UiElementMovesInScreenPixels) {
    Screen::SetSize(800, 600);
    GameObject& canvas = eng.scenes().activeScene().Create("Canvas");
    canvas.AddComponent<UIRect>();
    canvas.AddComponent<Canvas>();
    GameObject& panel = eng.scenes().activeScene().Create("Panel");
    panel.transform().SetParent(&canvas.transform(), false);
    UIRect& r = panel.AddComponent<UIRect>();
    Tween::MoveY(r, 128.0f, 1.0f).SetEase(Ease::Linear);
    Frames(10);
    EXPECT_NEAR(r.position().y, 128.0f, 1e-3f);
    Tween::AnchorPosY(r, 0.0f, 0.5f);
    Frames(5);
    EXPECT_FLOAT_EQ(r.anchoredPosition.y, 0.0f);
    // EXPECT failures do not leave the test, so this still runs after one and later tests do not
    // inherit 800 x 600.
    Screen::SetSize(1280, 720);
}
