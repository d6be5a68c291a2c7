// Runs the built ridgeline-tool on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/ProgressFile.h"
#include "tests/support/CoreFixture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

using coretest::ReadBytes;
using coretest::WriteBytes;

// Builds the string from the iterator pair, so the bytes pass through unchanged, line ends and
// zero bytes included.
std::string ReadText(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

namespace {

// Gives each test a temp folder of its own and the path of the tool. Run starts the tool as a
// child process, and the tests judge it from outside: by its exit status, by what it printed, and
// by the files it left in the folder.
class RidgelineToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // RIDGELINE_TOOL takes precedence over the build tree. A variable set to an empty string
        // yields an empty path, which does not exist, so the test is skipped rather than falling
        // back to the built program. A skip in SetUp keeps the test body from running.
        const char* env = std::getenv("RIDGELINE_TOOL");
        tool = env ? std::filesystem::path(env) : testsupport::BuiltProgram("ridgeline-tool");
        if (!std::filesystem::exists(tool))
            GTEST_SKIP() << "ridgeline-tool is not built at " << tool
                         << " (build it, or set RIDGELINE_TOOL)";
    }
    // Overwrites out and err on each call, so they describe the latest run and must be checked
    // before the next one. Streaming `<< err` after an assertion on Run is fine: the message is
    // built after the call returns.
    int Run(const std::vector<std::string>& args) {
        auto run = testsupport::RunProgram(tool, args, dir);
        out = run.out;
        err = run.err;
        return run.status;
    }

    testsupport::TempDir dir{"tool"};
    std::filesystem::path tool;
    std::string out, err;
};

TEST_F(RidgelineToolTest, EncodeThenDecodeRoundTripsTheGamesBytes) {
    const std::string json = R"({"Levels":[true,false,false],"RemoveAds":false,"MaxPigs":2})";
    const std::string file = (dir / "ridgeline_0.pso").string();
    ASSERT_EQ(Run({"pso", "encode", file, "--json", json}), 0) << err;
    // The JSON text is 59 characters long, so the stored form adds 24 bytes. Pinning the size
    // makes a change of the file format show up here.
    EXPECT_EQ(ReadBytes(file).size(), 83u);
    // Reading through ProgressFile as well as through `pso decode` matters: an encoder and a
    // decoder that shared one mistake would still agree with each other.
    auto stored = ProgressFile::Read(file);
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_EQ(stored.value(), json);

    ASSERT_EQ(Run({"pso", "decode", file}), 0) << err;
    EXPECT_EQ(out, json + "\n");

    ASSERT_EQ(Run({"progress", "show", "--data-dir=" + dir.path().string()}), 0) << err;
    // Levels is [true,false,false]: index 0 is the one that is true, hence "0" and "1 of 3".
    EXPECT_NE(out.find("levels unlocked: 0 (1 of 3)"), std::string::npos) << out;
    EXPECT_NE(out.find("wave size: 2"), std::string::npos) << out;
    EXPECT_NE(out.find("ads off: no"), std::string::npos) << out;
    // A folder from before the records has none: the hunter starts with empty ones.
    EXPECT_NE(out.find("(none yet)\nShots fired: 0\n"), std::string::npos) << out;

    const std::string records = (dir / "ridgeline_1.pso").string();
    ASSERT_EQ(Run({"pso", "encode", records, "--json",
                   R"({"Shots":9,"Hits":6,"HeadShots":2,"LongestKill":241.4,)"
                   R"("Kills":[{"Kind":"Lion","Kills":4}]})"}),
              0)
        << err;
    // The second file joins the first: the wave size still comes from ridgeline_0.pso, the rest
    // from ridgeline_1.pso. The figures are rounded for display: 6 hits of 9 shots is 66.7%, shown
    // as 67%, and 241.4 becomes 241 m.
    ASSERT_EQ(Run({"progress", "show", "--data-dir=" + dir.path().string()}), 0) << err;
    for (const char* line : {"wave size: 2\n", "Hits: 6 (67%)\n", "Head shots: 2\n",
                             "Longest kill: 241 m\n", "  Lion: 4\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
}

TEST_F(RidgelineToolTest, RefusesBadFilesAndTextWithOneLine) {
    const std::string file = (dir / "ridgeline_0.pso").string();
    // These two bytes are no readable progress file, and they stay in place as the witness for the
    // refused encodes below.
    WriteBytes(file, {0x00, 0x01});
    EXPECT_EQ(Run({"pso", "decode", file}), 1);
    EXPECT_EQ(coretest::Lines(err).size(), 1u) << err;
    EXPECT_EQ(out, "");
    // A damaged file makes the listing fail, unlike an absent one, which is shown as empty
    // records.
    EXPECT_EQ(Run({"progress", "show", "--data-dir", dir.path().string()}), 1);

    // Text that is cut off and does not parse gives status 1, while text that parses but is not an
    // object gives status 2.
    EXPECT_EQ(Run({"pso", "encode", file, "--json", R"({"MaxPigs":)"}), 1);
    // Valid JSON that is not a record would only plant a file the game refuses.
    for (const char* notARecord : {"[1]", "2", "\"x\"", "null"}) {
        EXPECT_EQ(Run({"pso", "encode", file, "--json", notARecord}), 2) << notARecord;
        EXPECT_EQ(coretest::Lines(err).size(), 1u) << err;
    }
    // Five refused encodes have targeted this file by now. Finding the old bytes shows that the
    // text is checked before the target is touched.
    EXPECT_EQ(ReadBytes(file), (std::vector<std::uint8_t>{0x00, 0x01})) << "nothing written";

    // A data folder that is a regular file is an error, not "none yet".
    EXPECT_EQ(Run({"progress", "show", "--data-dir", file}), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(coretest::Lines(err).size(), 1u) << err;
}

TEST_F(RidgelineToolTest, BadUsageGivesOneLineAndTheUsageWithStatus2) {
    // The empty list runs the tool with no arguments at all. `--data-dir=` counts as a missing
    // value, just like `--data-dir` at the end of the line.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"launch"},
        {"pso"},
        {"pso", "decode"},
        {"pso", "decode", "a", "b"},
        {"pso", "encode", "x.pso"},
        {"pso", "encode", "x.pso", "--json"},
        {"progress"},
        {"progress", "show", "--data-dir"},
        {"progress", "show", "--data-dir="},
        {"progress", "show", "--level", "3"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(Run(args), 2) << shown;
        const auto lines = coretest::Lines(err);
        // Must be an ASSERT: the two checks below index lines[0] and lines[1].
        ASSERT_GE(lines.size(), 2u) << shown << err;
        // rfind with position 0 can match at the very start alone, which makes it a prefix test.
        EXPECT_EQ(lines[0].rfind("ridgeline-tool: ", 0), 0u) << shown << err;
        EXPECT_EQ(lines[1], "Usage:") << shown << err;
    }
    // Help that was asked for goes to standard output with status 0, whereas the usage shown after
    // a mistake goes to standard error.
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_EQ(out.rfind("Usage:\n", 0), 0u) << out;
}

TEST_F(RidgelineToolTest, ControlCharactersInArgumentsAreEscapedInErrors) {
    EXPECT_EQ(Run({"la\nunch\x1b[2J"}), 2);
    // The doubled backslashes stand for single ones: the newline arrives as the two characters \n
    // and the escape byte as \e. Unescaped, the newline would split the message and the escape
    // sequence could act on the terminal.
    EXPECT_EQ(coretest::Lines(err)[0], "ridgeline-tool: unknown command 'la\\nunch\\e[2J'") << err;
    EXPECT_EQ(err.find('\x1b'), std::string::npos);

    // The same rule for a path instead of a command name. A regular file given as the data folder
    // forces an error that has to quote the path.
    const std::string notAFolder = (dir / "f\x1b").string();
    WriteBytes(notAFolder, {0x00});
    EXPECT_EQ(Run({"progress", "show", "--data-dir", notAFolder}), 1);
    EXPECT_EQ(coretest::Lines(err).size(), 1u) << err;
    EXPECT_NE(err.find("f\\e"), std::string::npos) << err;
}

TEST_F(RidgelineToolTest, EncodeRefusesATextNestedDeeperThanTheGameReads) {
    const std::string file = (dir / "ridgeline_0.pso").string();
    // The object itself is one level and the arrays add 64, so the text is 65 deep, one past the
    // limit. The brackets balance, so depth is the reason for the refusal and not a syntax error.
    const std::string deep =
        R"({"MaxPigs":3,"x":)" + std::string(64, '[') + std::string(64, ']') + "}";
    EXPECT_EQ(Run({"pso", "encode", file, "--json", deep}), 1);
    EXPECT_EQ(coretest::Lines(err).size(), 1u) << err;
    EXPECT_NE(err.find("nested deeper than 64 levels"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace

TEST_F(RidgelineToolTest, AnalyticsSummaryCountsEventsAndAddsRevenueByTypeAndNetwork) {
    const auto folder = dir / "analytics";
    std::filesystem::create_directories(folder);
    // Builds one event line of a log; parameters is the already formatted inside of the JSON
    // array, empty by default.
    auto line = [](const char* kind, const char* name, const std::string& parameters = "") {
        return std::string(R"({"time":"2026-12-24T21:00:00.000Z","service":"x","kind":")") + kind +
               R"(","name":")" + name + R"(","parameters":[)" + parameters + "]}\n";
    };
    // A null type is written as a bare JSON null instead of a quoted string, which the summary
    // must list as "unset".
    auto revenue = [](double amount, const char* type, const char* network) {
        return R"({"name":"amount","value":)" + std::to_string(amount) +
               R"(},{"name":"currency","value":"USD"},{"name":"ad_type","value":)" +
               (type ? std::string("\"") + type + "\"" : std::string("null")) +
               R"(},{"name":"ad_network","value":")" + network + R"("})";
    };
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the tool reads the file.
    std::ofstream(folder / "events.jsonl")
        << line("event", "login") << line("event", "interstitial") << line("event", "interstitial");
    std::ofstream(folder / "revenue.jsonl")
        << line("event", "GameData")
        << line("revenue", "ad_revenue", revenue(0.25, "interstitial", "Admob_Native"))
        << line("revenue", "ad_revenue", revenue(0.5, "interstitial", "Admob_Native"))
        << line("revenue", "ad_revenue", revenue(1.0, nullptr, "mediation")) << "{ torn line\n";

    ASSERT_EQ(Run({"analytics", "summary", "--data-dir", dir.path().string()}), 0) << err;
    EXPECT_NE(out.find("events: 3 events"), std::string::npos) << out;
    EXPECT_NE(out.find("event interstitial"), std::string::npos) << out;
    // The plain event and the three revenue lines make 4; the torn line is left out of the count
    // and reported as skipped.
    EXPECT_NE(out.find("revenue: 4 events"), std::string::npos) << out;
    EXPECT_NE(out.find("revenue ad_revenue                       3"), std::string::npos) << out;
    // Rows with the same type and network are added up: 0.25 + 0.5 = 0.75. Both amounts are exact
    // in binary, so the printed digits are stable.
    EXPECT_NE(out.find("interstitial       Admob_Native           0.750000 USD"), std::string::npos)
        << out;
    EXPECT_NE(out.find("unset              mediation              1.000000 USD"), std::string::npos)
        << out;
    EXPECT_NE(out.find("1 unreadable lines skipped"), std::string::npos) << out;
    // No game.jsonl was created, and a log that is absent is not an error.
    EXPECT_NE(out.find("game: no events yet"), std::string::npos) << out;

    EXPECT_EQ(Run({"analytics", "summary", "--data-dir", (folder / "events.jsonl").string()}), 1);
    EXPECT_NE(err.find("is not a folder"), std::string::npos) << err;
    EXPECT_EQ(Run({"analytics"}), 2);
}

TEST_F(RidgelineToolTest, BalancePlaysRealGamesAndWritesTheTableAndCharts) {
    // Two short games at once: a novice and an expert on level 0 with the heavy rifle.
    const auto balance = [&](const std::string& out) {
        return Run({"balance", "--levels", "0", "--rifles", "1", "--skills", "novice,expert",
                    "--seeds", "1", "--seconds", "45", "--jobs", "2", "--out", out});
    };
    const std::filesystem::path out = dir / "balance";
    ASSERT_EQ(balance(out.string()), 0) << err;
    const auto table = nlohmann::json::parse(ReadText(out / "balance.json"));
    // One level, one rifle, two skills and one seed make two games and two rows, in the order the
    // skills were given.
    ASSERT_EQ(table["rows"].size(), 2u) << table.dump(1);
    EXPECT_EQ(table["failedRuns"], 0);
    EXPECT_EQ(table["rows"][0]["skill"], "novice");
    EXPECT_EQ(table["rows"][1]["skill"], "expert");
    for (const auto& row : table["rows"]) {
        EXPECT_EQ(row["games"], 1);
        // A mean above zero shows that the hunter really fired, so a game that merely ran out its
        // time would not pass.
        EXPECT_GT(row["shots"]["mean"].get<double>(), 0.0) << row.dump();
    }
    for (const char* file : {"balance.csv", "completion.svg", "time.svg", "hits-per-kill.svg"})
        EXPECT_TRUE(std::filesystem::is_regular_file(out / file)) << file;
    EXPECT_NE(ReadText(out / "hits-per-kill.svg").find("class=\"mark\""), std::string::npos);

    // One seed plays the same games again.
    ASSERT_EQ(balance((dir / "again").string()), 0) << err;
    const auto again = nlohmann::json::parse(ReadText(dir / "again" / "balance.json"));
    // Compares the rows alone. With two jobs running side by side, their content and order must
    // not depend on which game ends first.
    EXPECT_EQ(again["rows"], table["rows"]);

    EXPECT_EQ(Run({"balance", "--levels", "0-9"}), 2);
    EXPECT_NE(err.find("--levels"), std::string::npos) << err;
    EXPECT_EQ(Run({"balance", "--skills", "novice,champion"}), 2);
    EXPECT_EQ(Run({"balance", "--levels", "0", "--game", (dir / "nothing").string()}), 1);
    EXPECT_NE(err.find("--game"), std::string::npos) << err;
}

// A rename over a pipe or a device would put a plain file in its place (as root even
// of /dev/full).
TEST_F(RidgelineToolTest, EncodeRefusesToReplaceWhatIsNotARegularFile) {
    const auto pipe = dir / "ridgeline_0.pso";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The text is a plain object, so what stops the encode is the kind of target, as the message
    // checked below confirms.
    EXPECT_EQ(Run({"pso", "encode", pipe.string(), "--json", "{}"}), 1);
    EXPECT_EQ(coretest::Lines(err).size(), 1u) << err;
    EXPECT_NE(err.find("a named pipe, not a regular file"), std::string::npos) << err;
    EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
}

// The game reads every field with its type and refuses the whole file on one wrong
// one; the tool checks the same before it writes.
TEST_F(RidgelineToolTest, EncodeChecksTheFieldTypesTheGameReads) {
    struct Case {
        const char* file;
        const char* json;
        int status;
    };
    // The file name decides which fields are checked: MaxPigs and Levels in ridgeline_0.pso, Shots
    // and Kills in ridgeline_1.pso. The last two cases show that an unknown field and absent
    // fields are accepted.
    for (const Case& c : {Case{"ridgeline_0.pso", R"({"MaxPigs":"x"})", 1},
                          Case{"ridgeline_0.pso", R"({"Levels":[1]})", 1},
                          Case{"ridgeline_1.pso", R"({"Shots":"many"})", 1},
                          Case{"ridgeline_1.pso", R"({"Kills":[{"Kind":3}]})", 1},
                          Case{"ridgeline_0.pso", R"({"MaxPigs":4,"Later":"x"})", 0},
                          Case{"ridgeline_1.pso", R"({"Shots":4})", 0}}) {
        SCOPED_TRACE(std::string(c.file) + " " + c.json);
        // Clears what an earlier case wrote; otherwise the existence check could see an old file
        // and misjudge this run.
        std::filesystem::remove(dir / c.file);
        EXPECT_EQ(Run({"pso", "encode", (dir / c.file).string(), "--json", c.json}), c.status);
        EXPECT_EQ(std::filesystem::exists(dir / c.file), c.status == 0);
        if (c.status != 0) {
            EXPECT_EQ(coretest::Lines(err).size(), 1u) << err;
            EXPECT_NE(err.find("nothing was written"), std::string::npos) << err;
        }
    }
}

TEST_F(RidgelineToolTest, ProgressShowEscapesTheFolderItEchoes) {
    const auto odd = dir / "a\nb\x1b[2J";
    std::filesystem::create_directories(odd);
    ASSERT_EQ(Run({"pso", "encode", (odd / "ridgeline_1.pso").string(), "--json",
                   R"({"Kills":[{"Kind":"Lion\u001b[2J\nfake line","Kills":1}]})"}),
              0)
        << err;
    ASSERT_EQ(Run({"progress", "show", "--data-dir", odd.string()}), 0) << err;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
    EXPECT_NE(out.find("a\\nb\\e[2J/ridgeline_0.pso"), std::string::npos) << out;
    // The name must stay on one line; a raw newline would let "fake line: 1" pass for an entry of
    // its own.
    EXPECT_NE(out.find("  Lion\\e[2J\\nfake line: 1\n"), std::string::npos) << out;
}

// Only regular files are read, piece by piece: a pipe would block for ever, a device
// never end, and an endless line would eat the memory.
TEST_F(RidgelineToolTest, AnalyticsSummaryReadsOnlyPlainFilesOfSaneLines) {
    const auto folder = dir / "analytics";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::mkfifo((folder / "events.jsonl").c_str(), 0600), 0);
    // The link must be judged by what it points to: the error expected below speaks of a character
    // device, not of a link.
    std::filesystem::create_symlink("/dev/zero", folder / "revenue.jsonl");
    // A line of 100 KiB followed by a good one: the first counts as a single unreadable line, and
    // reading must pick up again at the next.
    std::ofstream(folder / "game.jsonl") << std::string(100 * 1024, 'x') << "\n"
                                         << R"({"kind":"event","name":"design"})"
                                         << "\n";
    // Two logs fail and the status is 1, yet the third is still summarised, so one bad log does
    // not hide the others.
    EXPECT_EQ(Run({"analytics", "summary", "--data-dir", dir.path().string()}), 1);
    EXPECT_NE(err.find("events: "), std::string::npos) << err;
    EXPECT_NE(err.find("a named pipe"), std::string::npos) << err;
    EXPECT_NE(err.find("a character device"), std::string::npos) << err;
    EXPECT_NE(out.find("game: 1 events"), std::string::npos) << out;
    EXPECT_NE(out.find("1 unreadable lines skipped"), std::string::npos) << out;
}
