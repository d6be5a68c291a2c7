/*
 * Runs Platform against the real system: temporary folders, process environment variables, and a
 * child process for opening URLs. Each test builds its own Platform, checks what it detects or
 * what an override makes it return, and leaves failures to be read from results or captured log
 * lines. The URL tests replace the launcher with a generated shell script that records its
 * arguments in a file, then wait for that file. The environment is shared by the whole process, so
 * the test that changes it puts the old value back.
 */
#include "engine/platform/Platform.h"

#include "engine/util/Log.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using engine::NetworkReachability;
using engine::Platform;

using testsupport::TempDir;

// Reads in binary so that bytes and line ends are compared unchanged. A missing file gives an
// empty string, which makes a comparison fail rather than the read.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(PlatformTest, EnsureDataFolderCreatesNestedFolder) {
    TempDir tmp;
    Platform platform;
    // Neither "a" nor "b" exists yet, so both levels have to be created in one call.
    platform.SetDataFolder(tmp.path() / "a" / "b");
    ASSERT_TRUE(platform.EnsureDataFolder().ok());
    EXPECT_TRUE(fs::is_directory(tmp.path() / "a" / "b"));
    EXPECT_TRUE(fs::is_empty(tmp.path() / "a" / "b"));  // the write probe is gone
}

TEST(PlatformTest, EnsureDataFolderNamesFolderAndReason) {
    TempDir tmp;
    const fs::path file = tmp.path() / "plain-file";
    // The temporary stream closes at the end of this statement, so the file exists before it is
    // used as a parent. No folder can be made beneath a plain file, whatever the user's rights.
    std::ofstream(file) << "x";
    Platform platform;
    platform.SetDataFolder(file / "data");
    auto result = platform.EnsureDataFolder();
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find((file / "data").string()), std::string::npos) << result.error();
    // The error has to stay on one line.
    EXPECT_EQ(result.error().find('\n'), std::string::npos);
}

TEST(PlatformTest, EnsureDataFolderRejectsReadOnlyFolder) {
    // A folder without write permission stops everyone but root (CI runs as
    // root); /proc is a folder in which nobody, root included, can make a file.
    TempDir tmp;
    const bool root = geteuid() == 0;
    // Read and execute rights still let the folder be found and listed, so the failure comes from
    // writing into it and not from reaching it.
    if (!root) fs::permissions(tmp.path(), fs::perms::owner_read | fs::perms::owner_exec);
    Platform platform;
    platform.SetDataFolder(root ? fs::path("/proc") : tmp.path());
    auto result = platform.EnsureDataFolder();
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("not writable"), std::string::npos) << result.error();
}

TEST(PlatformTest, DefaultDataFolderFollowsXdg) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer serves only to tell a variable that was unset from one that was set but empty, so
    // each is restored as it was.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/srv/xdg", 1);
    EXPECT_EQ(Platform::DefaultDataFolder(), fs::path("/srv/xdg/ridgeline"));
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_NE(Platform::DefaultDataFolder(), fs::path("relative/ignored/ridgeline"));
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    // This follows the restore so that both sides are worked out from the same environment. With
    // no SetDataFolder call, the instance uses the default folder.
    Platform platform;
    EXPECT_EQ(platform.DataFolder(), Platform::DefaultDataFolder());
}

TEST(PlatformTest, ShippedFilesAreFoundBesideTheExecutableThenInTheInstalledShare) {
    TempDir prefix("shipped");
    // The executable is never created; only its path steers the search. Files are added in reverse
    // order of preference, so each result shows which place wins: none gives an empty path, then
    // the share folder, then the folder beside the executable.
    const fs::path exe = prefix / "bin" / "ridgeline";
    const fs::path relative = "config/remote.json";
    const fs::path installed = prefix / "share" / "ridgeline" / relative;
    const fs::path beside = prefix / "bin" / relative;
    fs::create_directories(exe.parent_path());
    EXPECT_EQ(Platform::FindShippedFile(relative, exe), fs::path());

    fs::create_directories(installed.parent_path());
    std::ofstream(installed) << "{}";
    // Paths compare by their text, so a result spelled with "bin/.." would not match even though
    // it names the same file.
    EXPECT_EQ(Platform::FindShippedFile(relative, exe), installed);
    fs::create_directories(beside.parent_path());
    std::ofstream(beside) << "{}";
    EXPECT_EQ(Platform::FindShippedFile(relative, exe), beside);
    // A folder of that name is not the file.
    fs::remove(beside);
    fs::create_directories(beside);
    EXPECT_EQ(Platform::FindShippedFile(relative, exe), installed);
    // The running executable: this test's own binary.
    EXPECT_EQ(Platform::ExecutablePath().filename(), fs::path(program_invocation_short_name));
}

TEST(PlatformTest, DeviceFactsDetectedAndOverridable) {
    Platform platform;
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(platform.OperatingSystem().rfind("Linux ", 0), 0u) << platform.OperatingSystem();
    EXPECT_GT(platform.SystemMemorySizeMB(), 0);

    platform.SetOperatingSystem("Android OS 8.1.0 / API-27");
    platform.SetSystemMemorySizeMB(1024);
    platform.SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(platform.OperatingSystem(), "Android OS 8.1.0 / API-27");
    EXPECT_EQ(platform.SystemMemorySizeMB(), 1024);
    EXPECT_EQ(platform.InternetReachability(), NetworkReachability::NotReachable);
    platform.SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(platform.InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // Once the override is cleared, the value comes from detection again and not from the last one
    // set.
    platform.ClearInternetReachabilityOverride();
    EXPECT_EQ(platform.InternetReachability(), Platform::DetectInternetReachability());
}

TEST(PlatformTest, PauseChangesDrainInOrderAndDropRepeats) {
    Platform platform;
    bool paused = true;
    EXPECT_FALSE(platform.PollPauseChange(paused));
    // A notification is compared with the last one received, not with the last one polled. Of
    // these five calls, the first and third repeat the current state and are dropped, leaving
    // pause, resume, pause to be polled.
    platform.NotifyPause(false);  // already running: no change
    platform.NotifyPause(true);
    platform.NotifyPause(true);
    platform.NotifyPause(false);
    platform.NotifyPause(true);
    // The state reflects the newest notification at once, even while older changes are waiting in
    // the queue.
    EXPECT_TRUE(platform.IsPaused());
    ASSERT_TRUE(platform.PollPauseChange(paused));
    EXPECT_TRUE(paused);
    ASSERT_TRUE(platform.PollPauseChange(paused));
    EXPECT_FALSE(paused);
    ASSERT_TRUE(platform.PollPauseChange(paused));
    EXPECT_TRUE(paused);
    EXPECT_FALSE(platform.PollPauseChange(paused));
}

struct UrlCase {
    const char* url;
    bool openable;
};

class UrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlTest, OnlyHttpAndHttpsWithHost) {
    EXPECT_EQ(Platform::IsOpenableUrl(GetParam().url), GetParam().openable) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UrlTest,
    ::testing::Values(UrlCase{"https://play.example/store?id=1&x=2", true},
                      UrlCase{"http://example.org", true}, UrlCase{"HTTPS://EXAMPLE.ORG/", true},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"market://details?id=x", false}, UrlCase{"https://", false},
                      UrlCase{"http:///path", false}, UrlCase{"", false}, UrlCase{"--help", false},
                      UrlCase{"https://a b", false}, UrlCase{"https://a\nb", false},
                      UrlCase{"ftp://example.org", false}));

// Fixture that starts a real child process. The script writes to a ".part" file and then renames
// it, so once the record exists it is complete and a waiting test cannot read half of it.
class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        script_ = tmp_.path() / "record-url";
        record_ = tmp_.path() / "args.txt";
        // One line per argument, so a URL split by a shell would show up as two.
        std::ofstream(script_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                               << record_.string() << ".part'\nmv '" << record_.string()
                               << ".part' '" << record_.string() << "'\n";
        // The script needs the execute right to be started directly. The stream that wrote it is
        // already closed, which matters because Linux refuses to run a file still open for
        // writing.
        fs::permissions(script_, fs::perms::owner_all);
        platform_.SetUrlLauncher(script_.string());
    }

    // The launcher runs as a separate process and may finish after OpenURL returns, so this polls
    // for up to 500 × 10 ms = 5 s. On a timeout it returns an empty string and the caller's
    // comparison fails.
    std::string WaitForRecord() {
        for (int i = 0; i < 500 && !fs::exists(record_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadText(record_);
    }

    TempDir tmp_;
    fs::path script_;
    fs::path record_;
    Platform platform_;
};

TEST_F(OpenUrlTest, PassesUrlAsOneArgumentWithoutShell) {
    // The URL holds no spaces, so it passes the URL check, but a shell would split it at ";" and
    // "|" and run the touch command, leaving a file named "pwned" in the working directory.
    const std::string url = "https://example.org/dev?id=a;b&c=$(touch${IFS}pwned)|x'\"`";
    ASSERT_TRUE(platform_.OpenURL(url));
    EXPECT_EQ(WaitForRecord(), url + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(OpenUrlTest, RefusesOtherSchemesWithLogLine) {
    engine::Log::Capture capture;
    EXPECT_FALSE(platform_.OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(platform_.OpenURL("-x https://example.org"));
    EXPECT_EQ(capture.Count("OpenURL refused"), 2u);
    // Absence cannot be waited for, so a wrongly started script gets a short time to write its
    // record before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(record_));
}

TEST_F(OpenUrlTest, MissingLauncherFailsWithLogLine) {
    engine::Log::Capture capture;
    platform_.SetUrlLauncher((tmp_.path() / "no-such-launcher").string());
    // The URL itself is acceptable, so false can only come from the launcher. The failed start
    // must therefore be known before OpenURL returns.
    EXPECT_FALSE(platform_.OpenURL("https://example.org"));
    EXPECT_TRUE(capture.Contains("no-such-launcher"));
}

}  // namespace
