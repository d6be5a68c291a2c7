// The frame governor against frame-cost patterns: it must lower when frames are
// late, rise when they have room, settle instead of swinging, and ask for a
// cheaper preset only when the lowest scale is still late.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/quality/FrameGovernor.h"

using engine::FrameGovernor;
using Verdict = FrameGovernor::Verdict;

namespace {

constexpr double kGovernorTestInterval = 1000.0 / 60.0;

// A scene whose cost is `fixedMs` plus `pixelMs` at full scale, paid per pixel
// (the square of the scale), as on a software rasteriser.
struct FrameCost {
    double fixedMs, pixelMs;
    double CostAt(float scale) const { return fixedMs + pixelMs * scale * scale; }
};

// Runs `frames` frames of the scene; returns the verdicts other than Hold.
std::vector<Verdict> RunFrames(FrameGovernor& g, const FrameCost& scene, int frames) {
    std::vector<Verdict> seen;
    for (int i = 0; i < frames; ++i)
        if (Verdict v = g.Add(scene.CostAt(g.scale()), kGovernorTestInterval); v != Verdict::Hold)
            seen.push_back(v);
    return seen;
}

}  // namespace

TEST(FrameGovernorTest, SettlesOnTheLargestScaleThatKeepsTheRate) {
    struct Case {
        const char* what;
        FrameCost scene;
        float start;
        float settled;
    };
    const Case cases[] = {
        // 6 + 20 s^2: 16.7 at s = 0.73; room (< 11.7) below s = 0.53.
        {"pixel bound from full scale", {6.0, 20.0}, 1.0f, 0.7f},
        // Cheap everywhere: rises to full scale and stays.
        {"room at every scale", {2.0, 6.0}, 0.5f, 1.0f},
        // Late only just above 0.9: lowered once, never tried again for long.
        {"late only at full scale", {4.0, 14.0}, 1.0f, 0.9f},
    };
    for (const Case& c : cases) {
        FrameGovernor g(c.start);
        RunFrames(g, c.scene, 60 * 60);  // a minute at 60 Hz
        EXPECT_FLOAT_EQ(g.scale(), c.settled) << c.what;
        // Settled: the next minute changes less than a handful of times.
        const std::vector<Verdict> later = RunFrames(g, c.scene, 60 * 60);
        EXPECT_LE(later.size(), 4u) << c.what;
        EXPECT_TRUE(std::abs(g.scale() - c.settled) < 0.11f) << c.what;
        for (Verdict v : later) EXPECT_NE(v, Verdict::StepDown) << c.what;
    }
}

TEST(FrameGovernorTest, AsksForACheaperPresetOnlyWhenTheFloorIsLate) {
    FrameGovernor g(1.0f);
    const FrameCost tooSlow{20.0, 10.0};  // late even at half scale
    const std::vector<Verdict> seen = RunFrames(g, tooSlow, FrameGovernor::kWindow * 8);
    ASSERT_FALSE(seen.empty());
    // Down the steps first (1.0 to 0.5), then the preset.
    const auto firstStepDown = std::find(seen.begin(), seen.end(), Verdict::StepDown);
    ASSERT_NE(firstStepDown, seen.end());
    EXPECT_GE(firstStepDown - seen.begin(), 3) << "two steps at a time: 0.8, 0.6, 0.5";
    for (auto it = seen.begin(); it != firstStepDown; ++it) EXPECT_EQ(*it, Verdict::Lowered);
    EXPECT_EQ(seen.back(), Verdict::StepDown);
    EXPECT_FLOAT_EQ(g.scale(), FrameGovernor::kLowestScale);

    // A late frame now and then (one in a window) is not a reason to lower.
    FrameGovernor steady(0.8f);
    for (int i = 0; i < FrameGovernor::kWindow * 20; ++i) {
        const double cost = i % FrameGovernor::kWindow < 1 ? 30.0 : 14.0;
        EXPECT_EQ(steady.Add(cost, kGovernorTestInterval), Verdict::Hold) << "frame " << i;
    }
}

TEST(FrameGovernorTest, TheLowestScaleIsJudgedOverSeveralWindows) {
    struct Case {
        const char* what;
        int latePerWindow;  // of each window's frames, the first this many are late
        bool stepsDown;
    };
    const Case cases[] = {
        {"one late frame a window: spikes", 1, false},
        {"two a window: lowers a scale, but a floor that rarely misses keeps its preset", 2, false},
        {"four a window: the floor is not enough", 4, true},
        {"most frames far too late: the floor is hopeless", FrameGovernor::kWindow, true},
    };
    for (const Case& c : cases) {
        FrameGovernor g(FrameGovernor::kLowestScale);
        int stepDowns = 0, firstAt = -1;
        for (int i = 0; i < FrameGovernor::kWindow * 40; ++i) {
            const double cost = i % FrameGovernor::kWindow < c.latePerWindow ? 25.0 : 12.0;
            if (g.Add(cost, kGovernorTestInterval) == Verdict::StepDown && stepDowns++ == 0)
                firstAt = i;
        }
        EXPECT_EQ(stepDowns > 0, c.stepsDown) << c.what;
        // Not before the windows it judges by have passed; hopeless ones sooner.
        const int windows = c.latePerWindow == FrameGovernor::kWindow
                                ? FrameGovernor::kHopelessFloorWindows
                                : FrameGovernor::kFloorWindows;
        if (c.stepsDown) {
            EXPECT_EQ(firstAt, FrameGovernor::kWindow * windows - 1) << c.what;
        }
    }
}

TEST(FrameGovernorTest, ARunOfLateFramesLowersAtOnceAndFarTooLateTwice) {
    const int run = FrameGovernor::kLateRunToLower;
    // Far too late in a row: two steps as soon as the run is long enough.
    FrameGovernor g(1.0f);
    for (int i = 0; i < run - 1; ++i) g.Add(25.0, kGovernorTestInterval);
    EXPECT_FLOAT_EQ(g.scale(), 1.0f) << "not before the run is long enough";
    g.Add(25.0, kGovernorTestInterval);
    EXPECT_FLOAT_EQ(g.scale(), 0.8f);
    // A little late in a row: one step.
    for (int i = 0; i < run; ++i) g.Add(18.0, kGovernorTestInterval);
    EXPECT_FLOAT_EQ(g.scale(), 0.7f);
    // Late frames that are not in a row wait for the window's end: one step there.
    FrameGovernor spread(1.0f);
    for (int i = 0; i < FrameGovernor::kWindow; ++i) {
        spread.Add(i % 3 == 0 ? 25.0 : 12.0, kGovernorTestInterval);
        if (i + 1 < FrameGovernor::kWindow) {
            ASSERT_FLOAT_EQ(spread.scale(), 1.0f) << "frame " << i;
        }
    }
    EXPECT_FLOAT_EQ(spread.scale(), 0.9f);
}

TEST(FrameGovernorTest, OddInputChangesNothing) {
    FrameGovernor g(0.73f);
    EXPECT_FLOAT_EQ(g.scale(), 0.7f) << "kept on the steps";
    for (double bad : {std::nan(""), static_cast<double>(INFINITY)})
        for (int i = 0; i < FrameGovernor::kWindow * 3; ++i) g.Add(bad, kGovernorTestInterval);
    for (int i = 0; i < FrameGovernor::kWindow * 3; ++i) g.Add(50.0, 0.0);  // no interval
    EXPECT_FLOAT_EQ(g.scale(), 0.7f);
    g.Reset(7.0f);
    EXPECT_FLOAT_EQ(g.scale(), FrameGovernor::kHighestScale);
    g.Reset(-1.0f);
    EXPECT_FLOAT_EQ(g.scale(), FrameGovernor::kLowestScale);
}
