/*
 * Checks how layered JSON settings are loaded, read back and reported on. The fixture's tests
 * start from the same built-in values, lay a file, a text or single settings over them, then read
 * dotted paths such as ads.units.0 with a fallback. A log capture opened ahead of the step under
 * test counts the lines it causes, so silence on success and a single line on a refused load are
 * both part of what is promised. After a refused load the built-in values must still be readable.
 */
#include "engine/util/Config.h"

#include "engine/util/Log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Config;
using engine::Log;

// Many checks pass a fallback that differs from the value stored here, such as 0 for the timer of
// 30, so reading 30 proves the value came from this table and not from the caller.
const nlohmann::json kBuiltIns = {
    {"audio", {{"volume", 1.0}, {"muted", false}}},
    {"ads", {{"timer", 30}, {"units", {"High", "Medium", "Low"}}}},
    {"store", {{"url", "https://store.example/ridgeline"}}},
};

class ConfigTest : public ::testing::Test {
protected:
    fs::path WriteFile(const std::string& text) {
        const fs::path path = dir_ / "settings.json";
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path is returned. The name is fixed, so a second call in one test overwrites
        // the first file.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    testsupport::TempDir dir_{"config"};
};

TEST_F(ConfigTest, FileOverlaysBuiltIns) {
    Config config(kBuiltIns);
    const fs::path file = WriteFile(R"({
        // designers may leave notes
        "audio": {"volume": 0.25},
        "ads": {"units": ["Only"]},
        "debug": {"fps": true}
    })");
    Log::Capture capture;
    ASSERT_TRUE(config.LoadFile(file));
    EXPECT_EQ(capture.Size(), 0u);
    EXPECT_FLOAT_EQ(config.GetFloat("audio.volume", 1.0f), 0.25f);
    EXPECT_FALSE(config.GetBool("audio.muted", true));  // kept from the built-ins
    EXPECT_EQ(config.GetInt("ads.timer", 0), 30);
    EXPECT_EQ(config.GetString("ads.units.0", ""), "Only");
    EXPECT_FALSE(config.Has("ads.units.1"));  // arrays replace whole
    EXPECT_TRUE(config.GetBool("debug.fps", false));
    EXPECT_EQ(config.GetString("store.url", ""), "https://store.example/ridgeline");
}

TEST_F(ConfigTest, MalformedFileLogsOneLineAndUsesBuiltIns) {
    Config config(kBuiltIns);
    // The trailing comma breaks the text only after a whole audio object has been read, which
    // gives a half-applied load the chance to show.
    const fs::path file = WriteFile(R"({"audio": {"volume": 0.25},})");
    Log::Capture capture;
    EXPECT_FALSE(config.LoadFile(file));
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].channel, Log::Channel::Error);
    EXPECT_NE(lines[0].text.find(file.string()), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("malformed"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("line 1"), std::string::npos) << lines[0].text;
    // Three outcomes stay apart: 0.25 would mean the broken file leaked in, 9.0 that the built-ins
    // were lost, 1.0 that they survived.
    EXPECT_FLOAT_EQ(config.GetFloat("audio.volume", 9.0f), 1.0f);  // not half-applied
}

TEST_F(ConfigTest, NonObjectFileIsMalformed) {
    Config config(kBuiltIns);
    Log::Capture capture;
    EXPECT_FALSE(config.LoadFile(WriteFile("[1, 2]")));
    ASSERT_EQ(capture.Size(), 1u);
    EXPECT_TRUE(capture.Contains("not an object"));
    EXPECT_EQ(config.GetInt("ads.timer", 0), 30);
}

TEST_F(ConfigTest, UnreadableFileLogsOneLine) {
    Config config(kBuiltIns);
    Log::Capture capture;
    EXPECT_FALSE(config.LoadFile(dir_));  // a folder, not a file
    ASSERT_EQ(capture.Size(), 1u);
    EXPECT_TRUE(capture.Contains(dir_.path().string()));
    EXPECT_TRUE(capture.Contains("directory"));
    EXPECT_EQ(config.GetInt("ads.timer", 0), 30);
}

// A file given by name that is not there is most likely a typo: worth a warning.
TEST_F(ConfigTest, MissingFileIsOneWarning) {
    Config config(kBuiltIns);
    Log::Capture capture;
    EXPECT_FALSE(config.LoadFile(dir_ / "absent.json"));
    ASSERT_EQ(capture.Size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, Log::Level::Warn);
    EXPECT_TRUE(capture.Contains("absent.json"));
    EXPECT_EQ(config.GetInt("ads.timer", 0), 30);
}

// A wrong value is named by the file it came from, not by the last file loaded.
TEST_F(ConfigTest, AWrongValueNamesTheFileItCameFrom) {
    Config config(kBuiltIns);
    const fs::path shipped = dir_ / "services.json";
    std::ofstream(shipped) << R"({"ads": {"timer": "soon", "delay": "later"}, "net": {"on": 2}})";
    ASSERT_TRUE(config.LoadDefaultsFile(shipped));
    // Both files set ads.delay, and the later load wins, so its warning must name settings.json.
    // The bad ads.timer stands only in the first file and must still be traced there.
    ASSERT_TRUE(
        config.LoadFile(WriteFile(R"({"ads": {"delay": "never"}, "audio": {"muted": 1}})")));
    // Adds a key beside store.url instead of replacing the store object, so the url read below
    // still counts as a built-in value.
    config.Set("store.deep", "x");
    Log::Capture capture;
    // Six reads of the wrong type follow, each on a path of its own because a repeated path does
    // not warn again. Their order must match the entries of the from array.
    EXPECT_EQ(config.GetInt("ads.timer", 30), 30);
    EXPECT_EQ(config.GetInt("ads.delay", 1), 1);
    EXPECT_FALSE(config.GetBool("audio.muted", false));
    EXPECT_FALSE(config.GetBool("net.on", false));
    EXPECT_EQ(config.GetInt("store.deep", 2), 2);
    EXPECT_FALSE(config.GetBool("store.url", false));
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 6u);
    const std::string file = (dir_ / "settings.json").string();
    const std::string from[] = {shipped.string(), file, file, shipped.string(), "set at run time",
                                "built-in values"};
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test on each line.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].text.rfind("config '" + from[i] + "'", 0), 0u) << lines[i].text;
    // The defaults stay under every later load.
    ASSERT_TRUE(config.LoadText("{}", "empty"));
    EXPECT_EQ(config.SourceOf("net.on"), shipped.string());
}

TEST_F(ConfigTest, ReloadStartsFromBuiltIns) {
    Config config(kBuiltIns);
    ASSERT_TRUE(config.LoadText(R"({"ads":{"timer":5}})", "first"));
    EXPECT_EQ(config.GetInt("ads.timer", 0), 5);
    Log::Capture capture;
    // A lone brace does not parse. The timer of 5 from the first text must go too: the read below
    // gives 30, neither 5 nor the fallback 0.
    EXPECT_FALSE(config.LoadText("{", "second"));
    EXPECT_TRUE(capture.Contains("'second'"));
    EXPECT_EQ(config.GetInt("ads.timer", 0), 30);
}

TEST_F(ConfigTest, GettersNeverThrowAndWarnOncePerPath) {
    Config config(kBuiltIns);
    // These numbers probe the conversion to int: 2.5 has a fraction and 1e30 is out of range, so
    // both give the fallback, while 45.0 is whole and reads as 45.
    ASSERT_TRUE(config.LoadText(
        R"({"audio":{"volume":"loud"},"ads":{"timer":2.5,"big":1e30,"whole":45.0}})", "t"));
    Log::Capture capture;
    EXPECT_FLOAT_EQ(config.GetFloat("audio.volume", 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(config.GetFloat("audio.volume", 0.5f), 0.5f);
    EXPECT_EQ(config.GetInt("ads.timer", 30), 30);
    EXPECT_EQ(config.GetInt("ads.big", 1), 1);
    EXPECT_EQ(config.GetInt("ads.whole", 1), 45);
    EXPECT_EQ(config.GetInt("audio", 4), 4);           // an object
    EXPECT_EQ(config.GetInt("audio.volume.x", 6), 6);  // through a string
    EXPECT_EQ(config.GetString("", "d"), "d");
    EXPECT_EQ(config.GetString("..", "d"), "d");
    EXPECT_EQ(config.GetDouble("ads.units.9", 2.0), 2.0);
    EXPECT_EQ(capture.Count("audio.volume"), 1u);
    EXPECT_EQ(capture.Count("ads.timer"), 1u);
}

TEST_F(ConfigTest, SetCreatesPath) {
    Config config(kBuiltIns);
    config.Set("audio.volume", 0.75);
    config.Set("net.offline", true);
    config.Set("store.url.deep", 1);  // replaces the string with an object
    EXPECT_FLOAT_EQ(config.GetFloat("audio.volume", 0.0f), 0.75f);
    EXPECT_TRUE(config.GetBool("net.offline", false));
    EXPECT_EQ(config.GetInt("store.url.deep", 0), 1);
    // Setting the volume must leave its neighbour alone: false is the built-in value, true would
    // be the fallback.
    EXPECT_FALSE(config.GetBool("audio.muted", true));
}

TEST(ConfigDefaultTest, NoBuiltInsGivesDefaults) {
    // Built-ins that are not an object are dropped for an empty object, so lookups still work and
    // give the fallback.
    Config config(nlohmann::json::array());
    EXPECT_TRUE(config.Values().is_object());
    EXPECT_EQ(config.GetString("anything", "fallback"), "fallback");
}

}  // namespace

namespace {

// Wraps inner in depth levels: two braces around 1 give {"a":{"a":1}}, two square brackets around
// nothing give [[]]. With braces inner must not be empty, as a key needs a value.
std::string Nested(std::size_t depth, char open, char close, std::string_view inner) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open == '{' ? std::string("{\"a\":") : "[";
    text += inner;
    text.append(depth, close);
    return text;
}

struct DepthCase {
    const char* name;
    std::string text;
    bool used;
};

// ConfigTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ConfigDepthTest : public ConfigTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(ConfigDepthTest, DeepFilesAreRefusedWithOneLineAndTheBuiltInsKept) {
    const DepthCase& c = GetParam();
    Config config(kBuiltIns);
    const fs::path file = WriteFile(c.text);
    Log::Capture capture;
    EXPECT_EQ(config.LoadFile(file), c.used);
    if (c.used) {
        EXPECT_EQ(capture.Size(), 0u);
        return;
    }
    ASSERT_EQ(capture.Size(), 1u);
    EXPECT_TRUE(capture.Contains(file.string()));
    EXPECT_TRUE(capture.Contains("nested deeper than 64 levels"));
    EXPECT_EQ(config.GetInt("ads.timer", 0), 30);
}

// The cases at 64 and 65 pin the limit from both sides. In the last case each run of 100 brackets
// would pass the limit if it were counted, and the escaped quote keeps the string open, so the two
// brackets after it are still text.
INSTANTIATE_TEST_SUITE_P(
    Depths, ConfigDepthTest,
    ::testing::Values(
        // What overflowed the stack: 80,000 nested objects, 200,000 nested arrays.
        DepthCase{"EightyThousandObjects", Nested(80'000, '{', '}', "1"), false},
        DepthCase{"TwoHundredThousandArrays", "{\"x\":" + Nested(200'000, '[', ']', "") + "}",
                  false},
        DepthCase{"SixtyFiveLevels", Nested(65, '{', '}', "1"), false},
        DepthCase{"SixtyFourLevels", Nested(64, '{', '}', "1"), true},
        // Brackets inside strings and comments open nothing.
        DepthCase{"BracketsInStringsAndComments",
                  "{\"s\": \"" + std::string(100, '[') + "\\\"[[\", // " + std::string(100, '{') +
                      "\n /* " + std::string(100, '[') + " */ \"t\": 1}",
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Opening a pipe for reading normally waits until someone opens it for writing, and nobody does
// here, so a plain open would hang the test run instead of failing it.
TEST_F(ConfigTest, ANamedPipeIsRefusedWithOneLineInsteadOfBlocking) {
    const fs::path pipe = dir_ / "settings.fifo";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Config config(kBuiltIns);
    Log::Capture capture;
    EXPECT_FALSE(config.LoadFile(pipe));
    ASSERT_EQ(capture.Size(), 1u);
    EXPECT_TRUE(capture.Contains("named pipe"));
    EXPECT_EQ(config.GetInt("ads.timer", 0), 30);
}
