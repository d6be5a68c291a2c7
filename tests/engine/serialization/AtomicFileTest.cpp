/*
 * Runs AtomicFile against real files, pipes, links and devices to pin down what callers rely on. A
 * write fills a temporary file beside the target and then renames it over the target, so the old
 * content stays whole until the new content is complete. Failures come back as results whose error
 * text gives the reason, and the tests look for words in that text. A temporary left by a writer
 * that died is swept separately, by target name and process id.
 */
#include "engine/serialization/AtomicFile.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::AtomicFile;
using engine::AtomicWriteOptions;

class AtomicFileTest : public ::testing::Test {
protected:
    // Counts the entries directly inside the folder, of whatever kind, without going into
    // subfolders. A default-made iterator marks the end.
    std::size_t FileCount() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    testsupport::TempDir dir_{"atomic"};
};

TEST_F(AtomicFileTest, WritesAndReadsBack) {
    const fs::path file = dir_ / "P_0.pso";
    ASSERT_TRUE(AtomicFile::Write(file, std::string_view("first")).ok());
    // The first write creates the file and this one replaces it, so both paths are covered.
    ASSERT_TRUE(AtomicFile::Write(file, std::string_view("second, longer")).ok());
    auto text = AtomicFile::ReadText(file);
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(text.value(), "second, longer");
    EXPECT_EQ(FileCount(), 1u);  // no temporary files left over

    // Empty content is valid: the file is written, and reading it gives an empty value, not an
    // error.
    ASSERT_TRUE(AtomicFile::Write(file, std::string_view("")).ok());
    EXPECT_TRUE(AtomicFile::Read(file).value().empty());
}

TEST_F(AtomicFileTest, InterruptedSaveLeavesOldFileIntact) {
    const fs::path file = dir_ / "P_0.pso";
    ASSERT_TRUE(AtomicFile::Write(file, std::string_view("old progress")).ok());

    fs::path seenTemp;
    AtomicWriteOptions crash;
    // The hook runs once the temporary is written but before the rename. Returning false ends the
    // write there, which stands in for a crash at that moment.
    crash.beforeRename = [&](const fs::path& temp) {
        // Copied out because the path is checked after Write has returned.
        seenTemp = temp;
        EXPECT_EQ(AtomicFile::ReadText(temp).value(), "new progress");  // fully written
        return false;
    };
    auto result = AtomicFile::Write(file, std::string_view("new progress"), crash);
    ASSERT_FALSE(result.ok());
    // The error has to name the target. The temporary's path would not match, since its file name
    // differs.
    EXPECT_NE(result.error().find(file.string()), std::string::npos) << result.error();

    EXPECT_EQ(AtomicFile::ReadText(file).value(), "old progress");
    // The temporary must share the target's folder: a rename is atomic only within one file
    // system, and fails across two.
    EXPECT_EQ(seenTemp.parent_path(), dir_.path());
    EXPECT_TRUE(fs::exists(seenTemp));  // as a crash would leave it

    // The next save after "restart" still works and replaces the old file.
    ASSERT_TRUE(AtomicFile::Write(file, std::string_view("new progress")).ok());
    EXPECT_EQ(AtomicFile::ReadText(file).value(), "new progress");
}

TEST_F(AtomicFileTest, KeepsPermissionsOfReplacedFile) {
    const fs::path file = dir_ / "settings.json";
    ASSERT_TRUE(AtomicFile::Write(file, std::string_view("{}")).ok());
    // The rename puts a new file in place of the old one, so the old mode survives only if Write
    // carries it over.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(AtomicFile::Write(file, std::string_view("{\"a\":1}")).ok());
    // The mask keeps the nine read, write and execute bits and ignores special ones such as
    // set-user-id.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AtomicFileTest, ErrorsNamePathAndReason) {
    auto missing = AtomicFile::Read(dir_ / "nope.pso");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find((dir_ / "nope.pso").string()), std::string::npos);
    EXPECT_NE(missing.error().find("No such file"), std::string::npos) << missing.error();

    auto folder = AtomicFile::Read(dir_);
    ASSERT_FALSE(folder.ok());
    EXPECT_NE(folder.error().find("directory"), std::string::npos) << folder.error();

    // Write does not create missing parent folders; it fails and names the full target path.
    auto noFolder = AtomicFile::Write(dir_ / "missing" / "P_0.pso", std::string_view("x"));
    ASSERT_FALSE(noFolder.ok());
    EXPECT_NE(noFolder.error().find((dir_ / "missing" / "P_0.pso").string()), std::string::npos);
    EXPECT_NE(noFolder.error().find("No such file"), std::string::npos) << noFolder.error();
}

TEST_F(AtomicFileTest, ReadRefusesFilesOverTheLimit) {
    const fs::path file = dir_ / "big";
    ASSERT_TRUE(AtomicFile::Write(file, std::string(100, 'x')).ok());
    // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99.
    EXPECT_TRUE(AtomicFile::Read(file, 100).ok());
    auto tooBig = AtomicFile::Read(file, 99);
    ASSERT_FALSE(tooBig.ok());
    EXPECT_NE(tooBig.error().find("limit"), std::string::npos);
}

TEST_F(AtomicFileTest, ReadRefusesAnythingButARegularFileWithoutBlocking) {
    const fs::path pipe = dir_ / "pipe";
    // No one opens the other end. A plain blocking open for reading would wait here for a writer,
    // and reading /dev/zero would never reach an end, so both must be refused by their type.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        fs::path path;
        const char* says;
    };
    for (const Case& c : {Case{pipe, "a named pipe"}, Case{"/dev/zero", "a character device"}}) {
        auto read = AtomicFile::Read(c.path);
        ASSERT_FALSE(read.ok()) << c.path;
        EXPECT_NE(read.error().find(c.says), std::string::npos) << read.error();
        EXPECT_NE(read.error().find(c.path.string()), std::string::npos) << read.error();
    }
}

TEST_F(AtomicFileTest, FolderThatTakesNoFilesFailsWithoutTouchingAnything) {
    const fs::path file = dir_ / "P_0.pso";
    ASSERT_TRUE(AtomicFile::Write(file, std::string_view("old")).ok());
    // A folder without write permission stops everyone but root (CI runs as
    // root); a "folder" that is a regular file stops root as well.
    const bool root = geteuid() == 0;
    // As root the target lies "inside" the plain file, which gives "Not a directory". Otherwise it
    // is the file itself, in a folder that will refuse the temporary.
    const fs::path target = root ? file / "P_1.pso" : file;
    // Read and execute stay on so that the checks below can still list the folder and open the
    // file; only creating and renaming entries needs write permission.
    if (!root) fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    auto result = AtomicFile::Write(target, std::string_view("new"));
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find(root ? "Not a directory" : "Permission denied"),
              std::string::npos)
        << result.error();
    EXPECT_EQ(AtomicFile::ReadText(file).value(), "old");
    EXPECT_EQ(FileCount(), 1u) << "no temporary file left behind";
}

// Renaming over what is there would turn a pipe, a device or a folder into a plain
// file; a link to a plain file and a link to nothing are written as before.
TEST_F(AtomicFileTest, WriteReplacesOnlyARegularFileOrALinkToOne) {
    const fs::path pipe = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path folder = dir_ / "folder";
    fs::create_directory(folder);
    const fs::path loop = dir_ / "loop";
    // A link to itself can never be resolved, so Write cannot learn what it would replace.
    fs::create_symlink(loop, loop);
    const fs::path toPipe = dir_ / "to-pipe";
    // A link is judged by what it points to, so this one is refused as a pipe.
    fs::create_symlink(pipe, toPipe);
    struct Refused {
        fs::path path;
        const char* says;
    };
    for (const Refused& c :
         {Refused{pipe, "a named pipe"}, Refused{toPipe, "a named pipe"},
          Refused{folder, "a folder"}, Refused{"/dev/null", "a character device"},
          Refused{loop, "cannot be followed"}}) {
        auto written = AtomicFile::Write(c.path, std::string_view("{}"));
        ASSERT_FALSE(written.ok()) << c.path;
        EXPECT_NE(written.error().find(c.says), std::string::npos) << written.error();
    }
    struct stat info {};
    // lstat looks at the entry itself. Following the links, as stat does, would fail on the loop.
    ASSERT_EQ(::lstat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe is still a pipe";
    ASSERT_EQ(::lstat(loop.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_TRUE(fs::is_directory(folder));

    const fs::path plain = dir_ / "plain";
    ASSERT_TRUE(AtomicFile::Write(plain, std::string_view("old")).ok());
    const fs::path toPlain = dir_ / "to-plain";
    fs::create_symlink(plain, toPlain);
    const fs::path dangling = dir_ / "dangling";
    fs::create_symlink(dir_ / "nowhere", dangling);
    for (const fs::path& path : {toPlain, dangling}) {
        auto written = AtomicFile::Write(path, std::string_view("new"));
        ASSERT_TRUE(written.ok()) << written.error();
        EXPECT_EQ(AtomicFile::ReadText(path).value(), "new");
    }
}

// Each owner sweeps the leftovers of its own file only, wherever that file lives.
TEST_F(AtomicFileTest, LeftoversOfOneFileAreRemovedAndNoOthers) {
    const fs::path sub = dir_ / "sub";
    fs::create_directory(sub);
    const fs::path target = sub / "settings.json";
    // Temporaries are named "." + target name + ".tmp-" + process id + "-" + number. This id is
    // far above the largest one Linux gives out, so no running process can own these files.
    const std::string dead = "999999999";
    const std::vector<std::string> ours = {".settings.json.tmp-" + dead + "-0",
                                           ".settings.json.tmp-" + dead + "-17"};
    // The parent process is still running during the test, so its id marks a temporary that must
    // be kept. The other two belong to another target or are the target itself.
    const std::vector<std::string> others = {".settings.json.tmp-" + std::to_string(::getppid()) +
                                                 "-0",  // a live writer's, still fresh
                                             ".other.json.tmp-" + dead + "-0", "settings.json"};
    for (const auto& name : ours) ASSERT_TRUE(AtomicFile::Write(sub / name, std::string_view("x")));
    for (const auto& name : others)
        ASSERT_TRUE(AtomicFile::Write(sub / name, std::string_view("x")));
    EXPECT_EQ(AtomicFile::RemoveStaleTemporariesOf(target), 2u);
    for (const auto& name : ours) EXPECT_FALSE(fs::exists(sub / name)) << name;
    for (const auto& name : others) EXPECT_TRUE(fs::exists(sub / name)) << name;
    // A folder that does not exist counts as nothing to sweep, not as an error.
    EXPECT_EQ(AtomicFile::RemoveStaleTemporariesOf(dir_ / "missing" / "settings.json"), 0u);
}

}  // namespace
