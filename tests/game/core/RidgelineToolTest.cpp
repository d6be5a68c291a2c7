// Runs the built ridgeline-tool on real files.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/core/ProgressFile.h"
#include "tests/support/CoreFixture.h"

using coretest::ReadBytes;
using coretest::WriteBytes;

namespace {

// The environment variable wins over the built-in place. Otherwise the path starts from the
// running test program, which /proc/self/exe links to on Linux, so it does not depend on the
// working folder.
std::filesystem::path ToolPath() {
    if (const char* env = std::getenv("RIDGELINE_TOOL")) return env;
    // build/<preset>/tests/game_tests -> build/<preset>/app/ridgeline-tool
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "app" /
           "ridgeline-tool";
}

// A file that cannot be opened gives an empty string, not an error.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class RidgelineToolTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        tool = ToolPath();
        // A skip in SetUp also keeps the test body from running, so a missing tool shows as
        // skipped and not as failed.
        if (!std::filesystem::exists(tool))
            GTEST_SKIP() << "ridgeline-tool is not built at " << tool
                         << " (build it, or set RIDGELINE_TOOL)";
    }
    // Arguments are the test's own, single-quoted for the shell.
    int Run(const std::string& args) {
        // Output and errors go to two files in the test's folder, which each run replaces; out and
        // err thus hold the text of the latest run alone.
        const std::string cmd = "'" + tool.string() + "' " + args + " >'" + (dir / "out").string() +
                                "' 2>'" + (dir / "err").string() + "'";
        // std::system returns a wait status, not the exit code, so it has to be unpacked; -1
        // stands for a command that did not end by exiting.
        const int status = std::system(cmd.c_str());
        out = Slurp(dir / "out");
        err = Slurp(dir / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Keeps a path with spaces as one argument. The path itself must contain no single quote,
    // which would end the quoting early.
    std::string Quoted(const std::filesystem::path& p) const { return "'" + p.string() + "'"; }

    std::filesystem::path tool;
    std::string out, err;
};

TEST_F(RidgelineToolTest, EncodeThenDecodeRoundTripsTheGamesBytes) {
    const std::string json = R"({"Levels":[true,false,false],"RemoveAds":false,"MaxPigs":2})";
    const auto file = dir / "ridgeline_0.pso";
    ASSERT_EQ(Run("pso encode " + Quoted(file) + " --json '" + json + "'"), 0) << err;
    // 59 bytes of text and 24 around it, the size the game's own save has for this record.
    EXPECT_EQ(ReadBytes(file).size(), 83u);
    auto stored = ProgressFile::Read(file);
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_EQ(stored.value(), json);

    ASSERT_EQ(Run("pso decode " + Quoted(file)), 0) << err;
    // The newline is added for the terminal and is not part of the stored text.
    EXPECT_EQ(out, json + "\n");

    ASSERT_EQ(Run("progress show --data-dir " + Quoted(dir)), 0) << err;
    // Levels are numbered from 0 and only the first of the three is true, hence level 0 and "1 of
    // 3".
    EXPECT_NE(out.find("levels unlocked: 0 (1 of 3)"), std::string::npos) << out;
    EXPECT_NE(out.find("wave size: 2"), std::string::npos) << out;
    EXPECT_NE(out.find("ads off: no"), std::string::npos) << out;
}

TEST_F(RidgelineToolTest, RefusesBadInputWithOneLineAndBadUsageWithTheUsage) {
    const auto file = dir / "ridgeline_0.pso";
    // Too short for a whole file, so both decode and show have to refuse it.
    WriteBytes(file, {0x00, 0x01});
    EXPECT_EQ(Run("pso decode " + Quoted(file)), 1);
    EXPECT_EQ(coretest::Lines(err).size(), 1u) << err;
    EXPECT_EQ(out, "");
    EXPECT_EQ(Run("progress show --data-dir " + Quoted(dir)), 1);

    // The JSON breaks off after the colon. It is checked before the file is touched, so the two
    // bytes from above must still be there.
    EXPECT_EQ(Run("pso encode " + Quoted(file) + " --json '{\"MaxPigs\":'"), 1);
    EXPECT_EQ(ReadBytes(file), (std::vector<std::uint8_t>{0x00, 0x01})) << "nothing written";

    // Exit code 2 is for a command line that cannot be understood: here --json is missing, then
    // the command is unknown, then an option lacks its value. Code 1 is for data that is refused,
    // so scripts can tell the two apart.
    EXPECT_EQ(Run("pso encode " + Quoted(file)), 2);
    EXPECT_NE(err.find("Usage:"), std::string::npos) << err;
    EXPECT_EQ(Run("launch"), 2);
    EXPECT_EQ(Run("progress show --data-dir"), 2);
}

}  // namespace
