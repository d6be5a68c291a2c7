#include "app/AppOptionsParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/ProgressFile.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace {

using ridgeline::AppOptions;

engine::Result<AppOptions> Parse(std::vector<std::string> args, std::string* usage = nullptr) {
    // The name must go in before any pointer is taken: argv points into the strings of args, and a
    // later insert would move them and leave the pointers dangling.
    args.insert(args.begin(), "ridgeline");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::string text;
    auto parsed = ridgeline::ParseAppOptions(static_cast<int>(argv.size()), argv.data(), text);
    // Copied whether or not the parse succeeded, so a caller can look at the usage after a refusal
    // as well.
    if (usage) *usage = text;
    return parsed;
}

// Runs the built game in `dir` with `args`, its data in `dir`/data and a config that
// keeps the ad timer's connectivity check on this machine.
testsupport::ProgramRun RunQuietly(const std::filesystem::path& program,
                                   const testsupport::TempDir& dir, std::vector<std::string> args) {
    const auto config = dir / "quiet.json";
    std::ofstream(config) << R"({"ads": {"pingHost": "127.0.0.1"}})";
    args.insert(args.end(), {"--data-dir", (dir / "data").string(), "--config", config.string()});
    return testsupport::RunProgram(program, args, dir);
}

TEST(AppOptionsTest, ReadsEveryKindInBothForms) {
    auto o = Parse({"--headless",
                    "--frames",
                    "120",
                    "--seconds=0.5",
                    "--data-dir",
                    "/tmp/a b",
                    "--level=6",
                    "--weapon",
                    "1",
                    "--seed",
                    "+3",
                    "--device-ram",
                    "1024",
                    "--device-os",
                    "Android OS 8.1.0",
                    "--width",
                    "64",
                    "--report",
                    "--autoplay",
                    "--until-level-end",
                    "--no-vsync",
                    "--menu",
                    "--showcase"});
    ASSERT_TRUE(o.ok()) << o.error();
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 120);
    // The fallback -1 makes a missing value fail the comparison instead of reading an empty
    // optional.
    EXPECT_DOUBLE_EQ(o->seconds.value_or(-1), 0.5);
    EXPECT_EQ(o->dataDir, "/tmp/a b");
    EXPECT_EQ(o->level, 6);
    EXPECT_EQ(o->weapon, 1);
    // The argument was "+3": one leading plus is accepted, while "+-3" is refused in the bad cases
    // below.
    EXPECT_EQ(o->seed, 3u);
    EXPECT_EQ(o->deviceRamMB, 1024);
    EXPECT_EQ(o->deviceOs, "Android OS 8.1.0");
    EXPECT_EQ(o->width, 64);
    EXPECT_FALSE(o->height);
    EXPECT_TRUE(o->report && o->autoplay && o->untilLevelEnd && o->noVsync && o->showcase &&
                o->menu);
    EXPECT_FALSE(o->help);
}

TEST(AppOptionsTest, NothingGivenLeavesEveryDefault) {
    auto o = Parse({});
    ASSERT_TRUE(o.ok()) << o.error();
    EXPECT_FALSE(o->headless || o->frames || o->seconds || o->level || o->weapon || o->report);
    EXPECT_TRUE(o->dataDir.empty());
}

TEST(AppOptionsTest, LastValueWinsAndValuesMayLookLikeOptions) {
    // The equals sign ties "--odd" to --data-dir although it looks like an option itself. "1e1"
    // shows that exponents are read: 1 times 10 to the power 1 is 10.
    auto o = Parse({"--frames", "1", "--frames=2", "--data-dir=--odd", "--seconds", "1e1"});
    ASSERT_TRUE(o.ok()) << o.error();
    EXPECT_EQ(o->frames, 2);
    EXPECT_EQ(o->dataDir, "--odd");
    EXPECT_DOUBLE_EQ(o->seconds.value_or(0), 10.0);
}

// One refused command line, without the program name, and the complete message expected for it.
struct BadCase {
    std::vector<std::string> args;
    const char* error;
    // A failing case shows its arguments.
    friend void PrintTo(const BadCase& c, std::ostream* os) {
        for (const auto& a : c.args) *os << a << ' ';
    }
};

class AppOptionsBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(AppOptionsBadTest, OneLineError) {
    auto parsed = Parse(GetParam().args);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppOptionsBadTest,
    ::testing::Values(
        BadCase{{"--speed", "3"}, "unknown option '--speed'"},
        BadCase{{"--speed=3"}, "unknown option '--speed'"}, BadCase{{"-h"}, "unknown option '-h'"},
        BadCase{{"level2"}, "unexpected argument 'level2'"},
        BadCase{{"--frames"}, "--frames: 1 required N missing"},
        BadCase{{"--frames", "12x"}, "--frames: '12x' is not a whole number"},
        BadCase{{"--frames=1.5"}, "--frames: '1.5' is not a whole number"},
        BadCase{{"--frames", "+-3"}, "--frames: '+-3' is not a whole number"},
        BadCase{{"--frames", "-3"}, "--frames: -3 is below the minimum 0"},
        BadCase{{"--frames", "99999999999999999999"},
                "--frames: '99999999999999999999' is out of range"},
        BadCase{{"--seconds", "fast"}, "--seconds: 'fast' is not a number"},
        BadCase{{"--seconds", "nan"}, "--seconds: 'nan' is not a number"},
        BadCase{{"--seconds", "-0.5"}, "--seconds: -0.5 is below the minimum 0"},
        // There are seven levels.
        BadCase{{"--level", "7"}, "--level: 7 is above the maximum 6"},
        BadCase{{"--level", "-1"}, "--level: -1 is below the minimum 0"},
        BadCase{{"--weapon", "2"}, "--weapon: 2 is above the maximum 1"},
        BadCase{{"--width", "63"}, "--width: 63 is below the minimum 64"},
        BadCase{{"--device-ram", "0"}, "--device-ram: 0 is below the minimum 1"},
        BadCase{{"--headless=yes"}, "--headless takes no value"},
        BadCase{{"--data-dir"}, "--data-dir: 1 required DIR missing"},
        BadCase{{"--data-dir="}, "--data-dir: 1 required DIR missing"},
        BadCase{{"--screenshot", ""}, "--screenshot needs a file name"},
        BadCase{{"--status-file", ""}, "--status-file needs a file name"},
        BadCase{{"--log-level", "loud"},
                "--log-level: 'loud' is not one of error, warn, info, debug"},
        // A newline or an escape in an argument must not break the line or reach the terminal.
        BadCase{{"--frames", "1\n2"}, "--frames: '1\\n2' is not a whole number"},
        BadCase{{"--fr\x1b[2James"}, "unknown option '--fr\\e[2James'"},
        BadCase{{"a\tb\x7f"}, "unexpected argument 'a\\tb\\x7f'"}));

TEST(AppOptionsTest, UsageListsEveryOptionWithItsBounds) {
    std::string usage;
    auto parsed = Parse({"--help"}, &usage);
    ASSERT_TRUE(parsed.ok());
    EXPECT_TRUE(parsed->help);
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(usage.rfind("Usage: ridgeline [options]\n\nOptions:\n  --headless ", 0), 0u) << usage;
    EXPECT_NE(usage.find("  --frames N  "), std::string::npos) << usage;
    EXPECT_NE(usage.find("quit after N frames (at least 0)\n"), std::string::npos) << usage;
    EXPECT_NE(usage.find("start straight in level N (0 to 6)\n"), std::string::npos) << usage;
    EXPECT_NE(usage.find("  --help "), std::string::npos) << usage;
    // "show this text" and its newline are 15 characters, so --help must be the last option
    // listed, with nothing after it.
    EXPECT_EQ(usage.substr(usage.size() - 15), "show this text\n") << usage;
}

// One parser reused for many command lines answers each as a fresh one would.
TEST(AppOptionsTest, AReusedParserCarriesNothingOverFromAnEarlierCommandLine) {
    // The order matters: each line leaves out options that an earlier one set, and refused lines
    // stand before good ones. A level 3 left over from the first line would show in the second,
    // and the empty line after the stray argument must give plain defaults again.
    const std::vector<std::vector<std::string>> lines = {
        {"--headless", "--level", "3", "--data-dir", "/tmp/x", "--report"},
        {"--weapon", "1"},
        {"--level", "9"},
        {"--frames", "5", "stray"},
        {},
        {"--screenshot=", "--level", "2"},
        {"--level", "2", "--level", "4"},
    };
    ridgeline::AppOptionsParser parser;
    for (const auto& line : lines) {
        SCOPED_TRACE(testing::PrintToString(line));
        std::vector<std::string> args{"ridgeline"};
        args.insert(args.end(), line.begin(), line.end());
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        std::string usage;
        const auto fresh = Parse(line, &usage);
        const auto reused = parser.Parse(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(parser.usage(), usage);
        // Fatal, because the branch below reads the value or the error of both results on the
        // strength of fresh alone.
        ASSERT_EQ(static_cast<bool>(reused), static_cast<bool>(fresh));
        if (fresh)
            EXPECT_TRUE(*reused == *fresh);
        else
            EXPECT_EQ(reused.error(), fresh.error());
    }
}

// The executable turns a refused command line into one line, the usage and status 2.
TEST(AppOptionsTest, RidgelineRefusesALevelBeyondTheLastWithStatus2) {
    const auto program = testsupport::BuiltProgram("ridgeline");
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "ridgeline is not built at " << program;
    testsupport::TempDir dir{"app"};
    // Bounded, so a game that took the level would end and fail here rather than run on.
    const auto run = RunQuietly(program, dir, {"--headless", "--frames", "30", "--level", "7"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("ridgeline: --level: 7 is above the maximum 6\nUsage: ridgeline", 0),
              0u)
        << run.err;
    EXPECT_EQ(run.out, "");
}

// --menu --level N: the level is chosen on the menu, and the report times how soon
// after the three-second wait the hunt is playable.
TEST(AppOptionsTest, RidgelineChoosesTheLevelOnTheMenuAndReportsTheStart) {
    const auto program = testsupport::BuiltProgram("ridgeline");
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "ridgeline is not built at " << program;
    testsupport::TempDir dir{"app"};
    const auto run = RunQuietly(
        program, dir, {"--headless", "--menu", "--level", "2", "--seconds", "4", "--report"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The report is the last line of the output.
    const std::size_t last = run.out.rfind('\n', run.out.size() - 2);
    const auto report =
        nlohmann::json::parse(last == std::string::npos ? run.out : run.out.substr(last + 1));
    ASSERT_TRUE(report.contains("levelStart")) << run.out;
    EXPECT_EQ(report["levelStart"]["level"], 2);
    EXPECT_TRUE(report["levelStart"]["afterWaitMs"].is_number()) << report.dump();
}

// The start-up figures: from the process's start to the end of the first frame of the
// level asked for, by phase, and the memory held by then.
TEST(AppOptionsTest, RidgelineReportsItsStartByPhase) {
    const auto program = testsupport::BuiltProgram("ridgeline");
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "ridgeline is not built at " << program;
    testsupport::TempDir dir{"app"};
    const auto run =
        RunQuietly(program, dir, {"--headless", "--level", "0", "--frames", "1", "--report"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << run.out;
    const auto& startup = report["startup"];
    ASSERT_TRUE(startup.is_object()) << run.out;
    EXPECT_EQ(report["startupMs"], startup["totalMs"]);
    double sum = startup.value("beforeMainMs", -1.0);
    EXPECT_GT(sum, 0.0) << "the loader's work counts";
    for (const char* phase : {"settings", "engine", "scene", "firstFrame"}) {
        ASSERT_TRUE(startup["phasesMs"][phase].is_number()) << phase << ": " << run.out;
        sum += startup["phasesMs"][phase].get<double>();
    }
    EXPECT_NEAR(startup.value("totalMs", 0.0), sum, 0.01) << "the phases add up to the whole";
    EXPECT_GT(startup.value("peakResidentMemoryMB", 0.0), 1.0) << run.out;
}

// --until-level-end ends the run once the level-complete step has run: the next level
// is unlocked and saved, "complete" is in the analytics file, and standard output holds
// the report alone while the log lines (here at debug) go to standard error.
TEST(AppOptionsTest, RidgelineUntilLevelEndKeepsTheCompletionAndPrintsOnlyTheReport) {
    const auto program = testsupport::BuiltProgram("ridgeline");
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "ridgeline is not built at " << program;
    testsupport::TempDir dir{"app"};
    const auto data = dir / "data";
    const auto run = RunQuietly(program, dir,
                                {"--headless", "--autoplay", "--until-level-end", "--level", "0",
                                 "--seed", "1", "--report", "--log-level", "debug"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
    const auto report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << run.out;
    ASSERT_TRUE(report.value("levelCompleted", false)) << run.out;
    // The shot's hitch, as one ratio of the run: shot frames' p99 over the median frame.
    EXPECT_GT(report["shotFrameTimeMs"].value("p99OverMedian", 0.0), 0.0) << run.out;
    EXPECT_GT(report["shotFrameTimeMs"].value("p99OverRecentMedian", 0.0), 0.0) << run.out;
    // And a kill's, with every kill of the level counted; where a shot frame's time goes.
    EXPECT_EQ(report["killFrameTimeMs"].value("count", 0), report.value("kills", -1)) << run.out;
    EXPECT_GT(report["killFrameTimeMs"].value("p99OverMedian", 0.0), 0.0) << run.out;
    EXPECT_GT(report["shotFrameTimeMs"]["phasesMs"]["shotMean"].value("update", 0.0), 0.0)
        << run.out;
    EXPECT_NE(run.err.find("Ads Timer: 1"), std::string::npos) << "debug lines on standard error";

    const auto progress = ProgressFile::Read(data / "ridgeline_0.pso");
    ASSERT_TRUE(progress) << progress.error();
    EXPECT_TRUE(nlohmann::json::parse(*progress)["Levels"][1].get<bool>());
    std::ifstream revenue(data / "analytics" / "revenue.jsonl");
    const std::string lines{std::istreambuf_iterator<char>(revenue), {}};
    EXPECT_NE(lines.find(R"({\"LVL1\":\"complete\"})"), std::string::npos) << lines;
}

// The status file tells a script what the player sees, a line a frame: at every trigger
// pull of the marksman an animal sits in the middle of the view. A file that cannot be
// written costs one line and the run goes on.
TEST(AppOptionsTest, RidgelineStatusFileShowsTheAnimalUnderTheReticleAtEveryShot) {
    const auto program = testsupport::BuiltProgram("ridgeline");
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "ridgeline is not built at " << program;
    testsupport::TempDir dir{"app"};
    const auto config = dir / "quiet.json";
    std::ofstream(config)
        << R"({"ads": {"pingHost": "127.0.0.1"}, "actionCamera": {"enabled": false}})";
    const auto status = dir / "status.jsonl";
    const std::vector<std::string> common = {
        "--headless", "--autoplay", "--level", "0",        "--seed",
        "1",          "--frames",   "1200",    "--config", config.string()};
    auto args = common;
    args.insert(args.end(), {"--data-dir", (dir / "a").string(), "--status-file", status.string()});
    const auto run = testsupport::RunProgram(program, args, dir);
    ASSERT_EQ(run.status, 0) << run.err;

    std::ifstream in(status);
    std::string line;
    int lines = 0, shots = 0, chamber = -1;
    while (std::getline(in, line)) {
        ++lines;
        const auto s = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(s.is_discarded()) << line;
        if (!s.contains("rifle")) continue;
        const int now = s["rifle"]["chamber"].get<int>();
        if (chamber == 1 && now == 0) {
            // The bullet left along the view in the frame before: the animal it was
            // aimed at (head or chest, with the drop held over) is within a degree or two.
            ++shots;
            double nearest = 1e9;
            for (const auto& a : s["animals"])
                nearest = std::min(
                    nearest, std::hypot(a["bearing"].get<double>(), a["elevation"].get<double>()));
            EXPECT_LT(nearest, 2.0) << line;
        }
        chamber = now;
    }
    EXPECT_EQ(lines, 1200);
    EXPECT_GE(shots, 2);

    args = common;
    args.insert(args.end(), {"--frames", "5", "--data-dir", (dir / "b").string(), "--status-file",
                             (dir / "no" / "such" / "folder").string()});
    const auto unwritable = testsupport::RunProgram(program, args, dir);
    EXPECT_EQ(unwritable.status, 0) << unwritable.err;
    EXPECT_NE(unwritable.err.find("--status-file"), std::string::npos) << unwritable.err;
}

// Without --log-level the game writes info and above: the once-a-second ad timer and the
// per-event analytics lines are debug lines and stay out.
TEST(AppOptionsTest, RidgelineLogsAtInfoByDefault) {
    const auto program = testsupport::BuiltProgram("ridgeline");
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "ridgeline is not built at " << program;
    testsupport::TempDir dir{"app"};
    const auto run = RunQuietly(program, dir, {"--headless", "--level", "0", "--seconds", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.find("Ads Timer"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Analytics ("), std::string::npos) << run.err;
}

}  // namespace
