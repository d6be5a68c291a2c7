// Watching a filmed kill: the timeline under the film answers the mouse.
#include "game/level/ReplayViewer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInput.h"

namespace {

// Four seconds of a shot: only the times matter to the timeline.
std::shared_ptr<const ShotReplay> FourSeconds() {
    auto r = std::make_shared<ShotReplay>();
    r->boneNames = {"Model"};
    for (int s = 0; s <= 200; ++s) {
        ShotReplay::Sample sample;
        sample.time = 0.02f * static_cast<float>(s);
        sample.bullet = {0.0f, 1.0f, 4.0f * static_cast<float>(s)};
        r->samples.push_back(sample);
    }
    r->hitSample = 50;
    return r;
}

class ReplayViewerTest : public ::testing::Test {
protected:
    ReplayViewerTest() { engine::Screen::SetSize(1280, 720); }
    engine::Engine eng;
    engine::ScriptedInput script{eng.Get<engine::InputSubsystem>()};
    ReplayViewer& viewer = [this]() -> ReplayViewer& {
        auto& v = eng.scenes().activeScene().Create("Replay").AddComponent<ReplayViewer>();
        v.replay = FourSeconds();
        return v;
    }();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Frame(1.0 / 60.0);
    }
    // A point on the timeline at `share` of the shot, in input pixels (bottom-left).
    static engine::Vector2 OnTheBar(float share) {
        const float left = 40.0f, width = 1280.0f - 80.0f, top = 720.0f - 70.0f;
        return {left + width * share, 720.0f - (top + 4.0f)};
    }
};

TEST_F(ReplayViewerTest, AClickOnTheTimelineGoesThereAndADragScrubs) {
    Frames(2);
    ASSERT_TRUE(viewer.playing);
    // As quick as a real click: pressed and let go within one frame.
    script.MouseMoveTo(OnTheBar(0.75f)).MouseDown().MouseUp();
    Frames(2);
    EXPECT_FALSE(viewer.playing) << "the click holds the film where it lands";
    EXPECT_NEAR(viewer.time(), 3.0f, 0.05f);

    // Pressed on the bar and dragged back: the film follows the pointer, the orbit does not.
    const float yaw = viewer.yaw;
    script.MouseMoveTo(OnTheBar(0.5f)).MouseDown();
    Frames(1);
    EXPECT_NEAR(viewer.time(), 2.0f, 0.05f);
    script.MouseMoveTo(OnTheBar(0.25f) + engine::Vector2(0.0f, 60.0f));  // off the bar, held
    Frames(1);
    EXPECT_NEAR(viewer.time(), 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(viewer.yaw, yaw);
    script.MouseUp();
    Frames(1);

    // Pressed above the timeline, a drag orbits and leaves the time alone.
    const float at = viewer.time();
    script.MouseMoveTo({640.0f, 400.0f}).MouseDown();
    Frames(1);
    script.MouseMoveBy({50.0f, 0.0f});
    Frames(1);
    script.MouseUp();
    Frames(1);
    EXPECT_FLOAT_EQ(viewer.time(), at);
    EXPECT_NE(viewer.yaw, yaw);
}

}  // namespace
