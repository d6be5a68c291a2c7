#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The remote-settings document ships beside the executable (an install puts it in
// share/ridgeline); a game started from any other folder still fetches it, and keeps
// it as its last good settings.
TEST(ShippedFilesTest, TheGameFetchesItsShippedRemoteSettingsFromAnyWorkingFolder) {
    const auto program = testsupport::BuiltProgram("ridgeline");
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "ridgeline is not built at " << program;
    const std::string shipped = ReadText(program.parent_path() / "config" / "remote.json");
    ASSERT_NE(shipped.find("\"AdTimer\""), std::string::npos);

    testsupport::TempDir dir{"shipped"};
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());  // a folder holding no config/
    const auto quiet = dir / "quiet.json";
    std::ofstream(quiet) << R"({"ads": {"pingHost": "127.0.0.1"}})";
    // Headless frames run as fast as the machine allows, so a run of 600 may end
    // (and cancel the fetch on its worker) before the document is kept; every start
    // fetches again, so a few starts settle it without a timing bound.
    const auto cache = dir / "data" / "remoteconfig" / "last-good.json";
    testsupport::ProgramRun run;
    for (int start = 0; start < 8 && !std::filesystem::exists(cache); ++start) {
        run = testsupport::RunProgram(program,
                                      {"--headless", "--frames", "600", "--config", quiet.string(),
                                       "--data-dir", (dir / "data").string()},
                                      dir);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    std::filesystem::current_path(previous);
    EXPECT_EQ(ReadText(cache), shipped) << run.err;
}

}  // namespace
