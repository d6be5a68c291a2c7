/*
 * Checks a logger whose channels each have their own level, and the capture object that records
 * lines while it is alive. The levels are shared by the whole process, so the fixture puts them
 * back after each test. Most checks log through the static calls and read the result from a
 * capture; one reads the real standard error stream, and another counts formatting work with a
 * probe argument.
 */
#include "engine/util/Log.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

// A disabled call must return before formatting (formatting is where the
// allocations are). This argument counts how often it is formatted.
namespace {
// Holds a pointer, not a number, so copies made on the way to the formatter still count into the
// test's own variable.
struct FormatProbe {
    mutable int* formatted;
};
}  // namespace

// Stands outside the unnamed namespace because a specialisation of fmt::formatter cannot be
// declared inside it. Parsing of the format spec is inherited from the int formatter.
template <>
struct fmt::formatter<FormatProbe> : fmt::formatter<int> {
    auto format(const FormatProbe& probe, fmt::format_context& ctx) const {
        // Counts before writing, so the first formatting prints 1.
        ++*probe.formatted;
        return fmt::formatter<int>::format(*probe.formatted, ctx);
    }
};

namespace {

using engine::Log;

class LogTest : public ::testing::Test {
protected:
    // Runs even when an assertion ends a test early, so a level left at Off cannot silence the
    // tests that follow.
    void TearDown() override {
        Log::SetLevel(Log::Channel::Engine, Log::Level::Info);
        Log::SetLevel(Log::Channel::Debug, Log::Level::Debug);
        Log::SetLevel(Log::Channel::Error, Log::Level::Error);
    }
};

TEST_F(LogTest, CaptureRecordsFormattedLinesOfEveryChannel) {
    Log::Capture capture;
    Log::Info("loaded {} of {}", 2, "levels");
    Log::Warn("slow frame {:.1f} ms", 40.25);
    Log::Debug("ad unit {} failed", "High");
    Log::Error("cannot open {}", "/x/P_0.pso");

    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "loaded 2 of levels");
    EXPECT_EQ(lines[0].channel, Log::Channel::Engine);
    EXPECT_EQ(lines[0].level, Log::Level::Info);
    // 40.25 is exact in binary and lies halfway between two results, so it rounds to the even
    // digit: 40.2, not 40.3.
    EXPECT_EQ(lines[1].text, "slow frame 40.2 ms");
    EXPECT_EQ(lines[1].level, Log::Level::Warn);
    EXPECT_EQ(lines[2].channel, Log::Channel::Debug);
    EXPECT_EQ(lines[3].channel, Log::Channel::Error);
    EXPECT_EQ(lines[3].level, Log::Level::Error);
    EXPECT_TRUE(capture.Contains("/x/P_0.pso"));
    EXPECT_EQ(capture.Lines(Log::Channel::Debug).size(), 1u);
}

// Every channel writes to standard error, which leaves standard output to what a
// program was asked for.
TEST_F(LogTest, ConsoleLinesGoToStandardErrorNamingChannelAndLevelOnce) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::Info("engine line");
    Log::Debug("debug line");
    Log::Error("error line");
    // Buffered lines must reach the stream before the captured text is fetched below.
    Log::Logger(Log::Channel::Engine).flush();
    Log::Logger(Log::Channel::Debug).flush();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("] [engine] [info] engine line"), std::string::npos) << err;
    EXPECT_NE(err.find("] [debug] debug line"), std::string::npos) << err;
    EXPECT_NE(err.find("] [error] error line"), std::string::npos) << err;
    // These two channels share their name with the level used, so the name must appear once, while
    // the engine line shows both.
    EXPECT_EQ(err.find("[debug] [debug]"), std::string::npos) << err;
    EXPECT_EQ(err.find("[error] [error]"), std::string::npos) << err;
}

TEST_F(LogTest, CaptureSeesOnlyItsOwnLifetime) {
    Log::Info("before");
    Log::Capture outer;
    {
        Log::Capture inner;
        Log::Info("during");
        EXPECT_EQ(inner.Size(), 1u);
    }
    Log::Info("after");
    EXPECT_FALSE(outer.Contains("before"));
    // The outer capture holds "during" and "after": an inner capture does not take lines away from
    // it.
    EXPECT_EQ(outer.Size(), 2u);
}

TEST_F(LogTest, LevelsFilterPerChannel) {
    Log::Capture capture;
    Log::SetLevel(Log::Channel::Debug, Log::Level::Info);
    Log::Debug("hidden");
    Log::Info("shown");
    EXPECT_FALSE(Log::Enabled(Log::Channel::Debug, Log::Level::Debug));
    EXPECT_EQ(Log::GetLevel(Log::Channel::Debug), Log::Level::Info);

    // Without a channel the level applies to all of them, and Off hides even errors.
    Log::SetLevel(Log::Level::Off);
    Log::Error("also hidden");
    EXPECT_EQ(capture.Size(), 1u);
    EXPECT_TRUE(capture.Contains("shown"));
}

TEST_F(LogTest, DisabledCallFormatsNothing) {
    int formatted = 0;
    const FormatProbe probe{&formatted};
    Log::SetLevel(Log::Channel::Debug, Log::Level::Off);
    for (int i = 0; i < 10; ++i) Log::Debug("value {} and {}", i, probe);
    EXPECT_EQ(formatted, 0);

    // Proves the probe does count once the channel is enabled; otherwise the zero above could come
    // from a probe that never works.
    Log::SetLevel(Log::Channel::Debug, Log::Level::Debug);
    Log::Capture capture;
    Log::Debug("probe {}", probe);
    EXPECT_EQ(formatted, 1);
    EXPECT_TRUE(capture.Contains("probe 1"));
}

TEST_F(LogTest, ParsesLevelNames) {
    EXPECT_EQ(Log::ParseLevel("warning"), Log::Level::Warn);
    EXPECT_EQ(Log::ParseLevel("off"), Log::Level::Off);
    // An unknown name gives an empty result, not a default level, so the caller can tell it apart.
    EXPECT_FALSE(Log::ParseLevel("loud").has_value());
}

}  // namespace
