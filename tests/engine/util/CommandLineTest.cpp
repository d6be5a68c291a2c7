/*
 * Checks the CommandLine parser against one fixed set of options, a flag, an integer, a float and
 * a string, built by MakeCli. Parse comes first and either succeeds or returns a one-line error;
 * after a success, typed getters read the values and return the caller's fallback for options not
 * given. The argc/argv form skips the program name, while the list form takes arguments only.
 * Failing inputs sit in a table that pairs each with its exact message.
 */
#include "engine/util/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::CommandLine;
using Kind = CommandLine::Kind;

CommandLine MakeCli() {
    CommandLine cli;
    // Designated initialisers must follow the order of the struct's fields. An option with no kind
    // is a flag and takes no value. The order of the Add calls is the order in which Usage lists
    // the options.
    cli.Add({.name = "headless", .help = "run without window, GPU or sound"})
        .Add({.name = "frames",
              .kind = Kind::Int,
              .valueName = "N",
              .help = "quit after N frames",
              .min = 0})
        .Add({.name = "time-scale",
              .kind = Kind::Float,
              .valueName = "X",
              .help = "scale of game time",
              .min = 0.0,
              .max = 100.0})
        .Add({.name = "data-dir",
              .kind = Kind::String,
              .valueName = "DIR",
              .help = "private data folder"});
    return cli;
}

TEST(CommandLineTest, ParsesEveryKindInBothForms) {
    CommandLine cli = MakeCli();
    // Seven entries, counting the program name. The path with a space arrives as one argument and
    // must stay whole.
    const char* argv[] = {"ridgeline",        "--headless", "--frames", "120",
                          "--time-scale=0.5", "--data-dir", "/tmp/a b"};
    auto parsed = cli.Parse(7, argv);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_TRUE(cli.Has("headless"));
    EXPECT_TRUE(cli.GetFlag("headless"));
    EXPECT_EQ(cli.GetInt("frames", -1), 120);
    EXPECT_DOUBLE_EQ(cli.GetFloat("time-scale", 1.0), 0.5);
    EXPECT_EQ(cli.GetString("data-dir"), "/tmp/a b");
}

TEST(CommandLineTest, AbsentOptionsGiveFallbacks) {
    CommandLine cli = MakeCli();
    ASSERT_TRUE(cli.Parse({}).ok());
    EXPECT_FALSE(cli.Has("frames"));
    EXPECT_EQ(cli.GetInt("frames", 7), 7);
    EXPECT_EQ(cli.GetString("data-dir", "x"), "x");
    // A name that was never declared gives the fallback too, just like an absent option.
    EXPECT_EQ(cli.GetInt("no-such", 3), 3);
}

TEST(CommandLineTest, LastValueWinsAndReparseClears) {
    CommandLine cli = MakeCli();
    // The = form is what lets a value begin with dashes; as a separate argument it would be taken
    // for the next option and reported as a missing value.
    ASSERT_TRUE(cli.Parse({"--frames", "1", "--frames=2", "--data-dir=--odd"}).ok());
    EXPECT_EQ(cli.GetInt("frames"), 2);
    EXPECT_EQ(cli.GetString("data-dir"), "--odd");
    // A second Parse forgets the first one's values, so frames is absent again.
    ASSERT_TRUE(cli.Parse({"--headless"}).ok());
    EXPECT_FALSE(cli.Has("frames"));
}

TEST(CommandLineTest, EdgeValuesAccepted) {
    CommandLine cli = MakeCli();
    // Both limits are inclusive. An option written with nothing after the = still counts as given,
    // so Has is true and the fallback goes unused.
    ASSERT_TRUE(cli.Parse({"--frames", "0", "--time-scale", "100", "--data-dir="}).ok());
    EXPECT_EQ(cli.GetInt("frames", 5), 0);
    EXPECT_DOUBLE_EQ(cli.GetFloat("time-scale"), 100.0);
    EXPECT_TRUE(cli.Has("data-dir"));
    EXPECT_EQ(cli.GetString("data-dir", "x"), "");
    // A leading plus sign and exponent notation are accepted.
    ASSERT_TRUE(cli.Parse({"--frames=+3", "--time-scale=1e1"}).ok());
    EXPECT_EQ(cli.GetInt("frames"), 3);
    EXPECT_DOUBLE_EQ(cli.GetFloat("time-scale"), 10.0);
}

struct BadCase {
    std::vector<std::string> args;
    // Compared in full, so any change of wording in the parser has to be made here as well.
    const char* error;
};

class CommandLineBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(CommandLineBadTest, OneLineError) {
    CommandLine cli = MakeCli();
    auto parsed = cli.Parse(GetParam().args);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error(), GetParam().error);
}

// The cases run from unknown names and stray words through missing, unreadable and out-of-range
// values to a flag given a value. A bare -- draws no complaint itself; the word after it does. The
// value -3 is read as a number because only a double dash marks an option, and then fails the
// minimum. The twenty-digit number does not fit in 64 bits, so its message quotes the text as
// typed, while the limit messages print the parsed number.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineBadTest,
    ::testing::Values(
        BadCase{{"--speed", "3"}, "unknown option '--speed'"},
        BadCase{{"--speed=3"}, "unknown option '--speed'"},
        BadCase{{"-h"}, "unexpected argument '-h' (options start with --)"},
        BadCase{{"level2"}, "unexpected argument 'level2' (options start with --)"},
        BadCase{{"--", "x"}, "unexpected argument 'x'"},
        BadCase{{"--frames"}, "option '--frames' needs a value (N)"},
        BadCase{{"--frames", "--headless"}, "option '--frames' needs a value (N)"},
        BadCase{{"--frames", "12x"}, "option '--frames': '12x' is not a whole number"},
        BadCase{{"--frames=1.5"}, "option '--frames': '1.5' is not a whole number"},
        BadCase{{"--frames="}, "option '--frames': '' is not a whole number"},
        BadCase{{"--frames", "+-3"}, "option '--frames': '+-3' is not a whole number"},
        BadCase{{"--frames", "-3"}, "option '--frames': -3 is below the minimum 0"},
        BadCase{{"--frames", "99999999999999999999"},
                "option '--frames': '99999999999999999999' is out of range"},
        BadCase{{"--time-scale", "fast"}, "option '--time-scale': 'fast' is not a number"},
        BadCase{{"--time-scale", "nan"}, "option '--time-scale': 'nan' is not a number"},
        BadCase{{"--time-scale", "101"}, "option '--time-scale': 101 is above the maximum 100"},
        BadCase{{"--headless=yes"}, "option '--headless' takes no value"},
        BadCase{{"--data-dir"}, "option '--data-dir' needs a value (DIR)"}));

TEST(CommandLineTest, UsageListsEveryOption) {
    // Help texts line up two spaces after the longest option, here 14 characters. The range note
    // depends on which limits are set: "at least 0" for a minimum alone, "0 to 100" for both,
    // nothing for neither.
    const std::string usage = MakeCli().Usage("ridgeline");
    EXPECT_EQ(usage, "Usage: ridgeline [options]\n"
                     "\n"
                     "Options:\n"
                     "  --headless      run without window, GPU or sound\n"
                     "  --frames N      quit after N frames (at least 0)\n"
                     "  --time-scale X  scale of game time (0 to 100)\n"
                     "  --data-dir DIR  private data folder\n");
}

TEST(CommandLineTest, NamesMayBeDeclaredWithDashes) {
    CommandLine cli;
    // The dashes are dropped from the declared name, so the getter uses plain "seed". With no
    // minimum set, -5 passes, and Usage falls back to N as the value's name.
    cli.Add({.name = "--seed", .kind = Kind::Int});
    ASSERT_TRUE(cli.Parse({"--seed", "-5"}).ok());
    EXPECT_EQ(cli.GetInt("seed"), -5);
    EXPECT_NE(cli.Usage("x").find("--seed N"), std::string::npos);
}

}  // namespace
