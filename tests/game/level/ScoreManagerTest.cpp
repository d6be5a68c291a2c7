// The distance score: factors by range, range steps, best distance, the pop-up's
// three scaled seconds and what the GUI pass draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/gui/GuiSubsystem.h"
#include "game/level/ScoreManager.h"

namespace {

// Runs a ScoreManager in a bare engine and feeds it shots through AddScore. Members are
// initialised in the order declared, so eng must stay first: gui and scores are both taken from
// it.
class ScoreManagerTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::GuiSubsystem& gui = eng.Get<engine::GuiSubsystem>();
    ScoreManager& scores = eng.scenes().activeScene().Create("Scores").AddComponent<ScoreManager>();

    // With the default step, 50 frames make one second.
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) eng.Frame(dt);
    }
    // Returns its own strings in drawing order, so a result stays valid when a later frame redraws
    // the GUI.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& c : gui.drawList().commands()) out.emplace_back(gui.drawList().TextOf(c));
        return out;
    }
};

struct FactorCase {
    int score;
    float distance;
    int expected;
};

TEST_F(ScoreManagerTest, LongerShotsPayByFactorAndRangeSteps) {
    // Start clears the tally in the first frame, so shots are scored only after it has run.
    Frames(1);
    // Points are factor × score × steps, with one step per full 10 m plus one: 250 m gives 25 + 1
    // = 26, and 9.99 m gives 1. The factor rises only beyond 500, 1000 and 1500 m; the limits
    // themselves still pay the lower factor.
    const FactorCase cases[] = {
        {10, 250.0f, 1 * 10 * 26},
        {50, 600.0f, 2 * 50 * 61},
        {10, 500.0f, 1 * 10 * 51},
        {10, 500.5f, 2 * 10 * 51},
        {10, 1000.0f, 2 * 10 * 101},
        {10, 1000.5f, 5 * 10 * 101},
        {10, 1500.0f, 5 * 10 * 151},
        {10, 1500.5f, 10 * 10 * 151},
        {10, 9.99f, 10},
        {10, 0.0f, 10},
    };
    int total = 0;
    for (const FactorCase& c : cases) {
        scores.AddScore(c.score, c.distance);
        total += c.expected;
        EXPECT_EQ(scores.latestPoints(), c.expected) << c.distance << " m";
        EXPECT_EQ(scores.Score, total) << c.distance << " m";
    }
}

TEST_F(ScoreManagerTest, BestDistanceOnlyGrowsWithALongerShot) {
    Frames(1);
    scores.AddScore(10, 300.0f);
    scores.AddScore(10, 120.0f);
    EXPECT_FLOAT_EQ(scores.BestDistance, 300.0f);
    EXPECT_FLOAT_EQ(scores.latestDistance(), 120.0f);
    scores.AddScore(10, 300.0f);
    scores.AddScore(10, 301.0f);
    EXPECT_FLOAT_EQ(scores.BestDistance, 301.0f);
}

TEST_F(ScoreManagerTest, AbsurdDistanceSaturatesInsteadOfWrapping) {
    Frames(1);
    // The range steps for this distance are far beyond an int. The second shot then checks that
    // adding to an already huge total does not turn it negative.
    scores.AddScore(50, 3.0e38f);
    EXPECT_GT(scores.Score, 0);
    scores.AddScore(50, 3.0e38f);
    EXPECT_GT(scores.Score, 0);
}

TEST_F(ScoreManagerTest, StartClearsTheVisitsTally) {
    scores.Score = 77;
    scores.BestDistance = 12.0f;
    Frames(1);
    EXPECT_EQ(scores.Score, 0);
    EXPECT_FLOAT_EQ(scores.BestDistance, 0.0f);
}

TEST_F(ScoreManagerTest, PopupLastsThreeScaledSecondsAndRestartsWithANewShot) {
    constexpr double dt = 1.0 / 32.0;  // exact in binary: 96 frames are exactly 3 s
    Frames(1, dt);
    scores.AddScore(10, 250.0f);  // at t = 1/32
    Frames(95, dt);               // t = 3.0: 2.97 s after the shot
    EXPECT_TRUE(scores.showingDistance());
    scores.AddScore(10, 100.0f);  // restarts the three seconds at t = 3.0
    // This reaches t = 191/32, well past the first shot's end at 97/32, so only the restart can
    // keep the pop-up visible.
    Frames(95, dt);
    EXPECT_TRUE(scores.showingDistance());
    Frames(1, dt);  // t = 6.0: the first frame three seconds after the latest shot
    EXPECT_FALSE(scores.showingDistance());
}

TEST_F(ScoreManagerTest, PopupWaitsOnScaledTime) {
    Frames(1);
    scores.AddScore(10, 250.0f);
    engine::Time::SetTimeScale(0.1f);
    Frames(1000);  // 20 real seconds, 2 scaled
    EXPECT_TRUE(scores.showingDistance());
    engine::Time::SetTimeScale(1.0f);
    // Adds 1.02 scaled seconds to the 2 already passed; the extra frame beyond 50 leaves room for
    // rounding.
    Frames(51);
    EXPECT_FALSE(scores.showingDistance());
}

TEST_F(ScoreManagerTest, GuiDrawsScoreBestAndThePopupCentred) {
    engine::Screen::SetSize(1280, 720);
    Frames(1);
    scores.AddScore(10, 250.7f);
    // The pop-up appears in the draw list only after another frame's GUI pass.
    Frames(1);
    const auto& cmds = gui.drawList().commands();
    ASSERT_EQ(cmds.size(), 3u);
    // The distance is cut, not rounded, so 250.7 reads 250; the points are 10 × 26 steps = 260.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"SCORE 260", "BEST 250 M.", "250 M.\n+260"}));
    EXPECT_EQ(cmds[0].rect, (engine::Rect{20, 20, 300, 40}));
    EXPECT_EQ(cmds[0].fontSize, 35);
    EXPECT_EQ(cmds[0].color, engine::Color(0, 0, 0, 1));
    EXPECT_EQ(cmds[0].alignment, engine::TextAnchor::MiddleLeft);
    EXPECT_EQ(cmds[1].rect, (engine::Rect{20, 60, 300, 40}));
    EXPECT_EQ(cmds[1].fontSize, 20);
    EXPECT_EQ(cmds[2].rect, (engine::Rect{640 - 150, 360 - 50, 300, 100}));
    EXPECT_EQ(cmds[2].fontSize, 35);
    EXPECT_EQ(cmds[2].alignment, engine::TextAnchor::MiddleCenter);

    // Four seconds, longer than the pop-up lasts, so only the two standing lines remain.
    Frames(200);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"SCORE 260", "BEST 250 M."}));
}

}  // namespace
