/*
 * Runs the progress persister against real files in the fixture's folder and checks both the bytes
 * on disk and the assets in memory. The fixture adds a persister whose asset list starts with a
 * shared GameData; running frames triggers its start-up load, and WriteData and LoadData are
 * called directly when a test needs a save or a reload. An asset's place in the list picks its
 * file, so index 0 is the GameData and index 1 an extra asset. Planted files and the data folder
 * have to be in place before the first frame, because start-up looks at them.
 */
#include "game/core/PersistableSO.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <tuple>

#include "engine/serialization/ObjectJson.h"
#include "engine/util/Log.h"
#include "game/core/GameData.h"
#include "game/core/ProgressFile.h"
#include "tests/support/CoreFixture.h"

using coretest::CoreTest;
using coretest::Lines;
using coretest::ReadBytes;
using coretest::WriteBytes;
using coretest::WriteProgress;

namespace {

// A second kind of asset, to show the list holds any of them and that text is UTF-8.
class Nickname final : public PersistentAsset {
public:
    std::string Name;
    // One list of fields serves both the JSON writer and the reader, so a field left out here
    // would be neither saved nor loaded.
    template <class V>
    void Fields(V& v) {
        // The key is part of the stored text: with an empty value the object already takes the 11
        // bytes of {"Name":""}, which the length test counts on.
        v("Name", Name);
    }
    std::string ToJson() const override { return engine::ObjectJson::Write(*this); }
    engine::Result<void> OverwriteFromJson(std::string_view json) override {
        return engine::ObjectJson::Overwrite(*this, json);
    }
};

// Three levels instead of the seven of Authored, so Levels alone tells whether the asset was
// loaded, left as it was or replaced.
std::shared_ptr<GameData> ThreeLevels() {
    auto data = std::make_shared<GameData>();
    data->Levels = {true, false, false};
    data->RemoveAds = false;
    data->MaxPigs = 2;
    return data;
}

class PersistableSOTest : public CoreTest {
protected:
    // The persister as the first scene would carry it; components wake on return.
    PersistableSO& AddPersister(std::vector<std::shared_ptr<PersistentAsset>> extra = {}) {
        // The scope holds back the waking of the new component until this function returns;
        // otherwise it could wake inside AddComponent, before its name and asset list are set.
        engine::World::BuildScope build(eng.world());
        auto& p = scene().Create("Persister").AddComponent<PersistableSO>();
        p.persisterName = "ridgeline";
        p.levelStatus = data;
        // Index 0 is data, which is also levelStatus; extras follow from index 1, and these
        // positions become the numbers in the file names.
        p.objectsToPersist = {data};
        for (auto& e : extra) p.objectsToPersist.push_back(e);
        return p;
    }
    // Has to match the name the persister builds from persisterName and the list index, such as
    // ridgeline_0.pso for the first asset.
    std::filesystem::path File(int i) const {
        return dir / ("ridgeline_" + std::to_string(i) + ".pso");
    }
    // Reads a file into a fresh GameData, apart from the assets in memory. A field the file does
    // not name keeps the fresh object's value, and a failed read marks the test as failed but
    // still returns those values.
    GameData Stored(int i) const {
        auto json = ProgressFile::Read(File(i));
        EXPECT_TRUE(json) << json.error();
        GameData out;
        if (json) {
            EXPECT_TRUE(out.OverwriteFromJson(json.value()));
        }
        return out;
    }

    // Shared with the persister, so what a load writes shows up here. Tests change the object and
    // not the pointer, since a new pointer would no longer be the one in the persister's list.
    std::shared_ptr<GameData> data = ThreeLevels();
};

TEST_F(PersistableSOTest, SavesTheDocumentedBytesAndLoadsThemBack) {
    auto& p = AddPersister();
    Frames();
    ASSERT_TRUE(p.WriteData());

    // Compared byte for byte, so the order of the fields and the absence of spaces are part of the
    // format.
    const std::string json = R"({"Levels":[true,false,false],"RemoveAds":false,"MaxPigs":2})";
    ASSERT_EQ(json.size(), 59u);
    // The last of these 23 bytes, 0x3B, is the text length of 59. With the text and one closing
    // byte that makes 23 + 59 + 1 = 83.
    std::vector<std::uint8_t> expected = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                                          0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x06, 0x01, 0x00, 0x00, 0x00, 0x3B};
    expected.insert(expected.end(), json.begin(), json.end());
    expected.push_back(0x0B);
    EXPECT_EQ(ReadBytes(File(0)), expected);
    EXPECT_EQ(expected.size(), 83u);

    // Reading it back overwrites the asset in place.
    *data = GameData::Authored();
    ASSERT_TRUE(p.LoadData());
    EXPECT_EQ(data->Levels, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(data->MaxPigs, 2);
}

TEST_F(PersistableSOTest, EachAssetHasItsOwnFileAndTextLengthCountsUtf8Bytes) {
    auto nick = std::make_shared<Nickname>();
    std::string name;
    for (int i = 0; i < 60; ++i) name += "\xC3\xA9";  // 60 characters, 120 bytes
    nick->Name = name;
    auto& p = AddPersister({nick});
    Frames();
    ASSERT_TRUE(p.WriteData());

    const auto bytes = ReadBytes(File(1));
    const std::size_t textBytes = 131;  // {"Name":""} around 120 bytes of text
    // 22 bytes stand before the length, and a length from 128 up needs two bytes of its own. Then
    // come 131 bytes of text and the closing byte, 156 in all.
    ASSERT_EQ(bytes.size(), 22 + 2 + textBytes + 1);
    // The low seven bits of 131 are 3, stored with the high bit set to announce another byte; that
    // byte holds the rest: 3 + 1 * 128 = 131.
    EXPECT_EQ(bytes[22], 0x83) << "131 = 0x83 0x01 as a 7-bit varint";
    EXPECT_EQ(bytes[23], 0x01);
    EXPECT_TRUE(std::filesystem::exists(File(0)));

    // Changed in memory and not saved, so the long name can come back only from the file.
    nick->Name = "other";
    ASSERT_TRUE(p.LoadData());
    EXPECT_EQ(nick->Name, name);
}

TEST_F(PersistableSOTest, FirstRunWithoutFilesKeepsTheAssetAndCreatesNothing) {
    AddPersister();
    // Several frames, so that a save made a little after start-up would show as a file too.
    Frames(3);
    EXPECT_EQ(data->Levels, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(PersistableSOTest, AFileOverwritesOnlyTheFieldsItNames) {
    // Stars is not a field of GameData; it is passed over without failing the load.
    WriteProgress(File(0), R"({"MaxPigs":5,"Stars":3})");
    AddPersister();
    Frames();
    EXPECT_EQ(data->MaxPigs, 5);
    EXPECT_EQ(data->Levels, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(data->RemoveAds);
}

TEST_F(PersistableSOTest, AStoredArrayReplacesTheAssetsWhole) {
    // Seven levels in memory against two in the file: a merge element by element would leave
    // seven, so a length of two proves replacement.
    data->Levels = GameData::Authored().Levels;
    WriteProgress(File(0), R"({"Levels":[true,true]})");
    AddPersister();
    Frames();
    EXPECT_EQ(data->Levels, (std::vector<bool>{true, true}));
}

TEST_F(PersistableSOTest, AnInvalidSdkDeviceTurnsAdsOffInMemoryAndInEveryFile) {
    // Has to come before AddPersister, because the flag is already expected when the component has
    // woken, before any frame.
    PlayInvalidSdkDevice();
    WriteProgress(File(0), R"({"Levels":[true,true,false],"RemoveAds":false,"MaxPigs":4})");
    auto second = std::make_shared<GameData>(GameData::Authored());
    AddPersister({second});
    EXPECT_TRUE(data->RemoveAds) << "set at creation already";
    Frames();
    EXPECT_TRUE(data->RemoveAds) << "set again after the load said false";
    // The stored Levels and MaxPigs are the file's own, so start-up loads first and then sets the
    // flag and saves. The other order would put the three-level values of memory over the player's
    // progress.
    const GameData stored = Stored(0);
    EXPECT_TRUE(stored.RemoveAds);
    EXPECT_EQ(stored.Levels, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(stored.MaxPigs, 4);
    EXPECT_TRUE(std::filesystem::exists(File(1))) << "the missing file is written at once";
}

// One unreadable file stops the load there: one line on standard output, the files
// after it are not read, and the ads-off save does not run. What the file holds is
// unknown, so no save of this run writes over it.
enum class Plant { Bytes, Folder, LinkLoop };
// One way for a progress file to be unreadable. The bytes matter only for Plant::Bytes, and name
// becomes part of the test name, so it has to consist of letters and digits.
struct BadFile {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* says;  // part of the printed line
    Plant plant = Plant::Bytes;
};

// The parameter is a pair: the list index at which the bad file stands, and the kind of damage.
class PersistableSOBadFileTest : public PersistableSOTest,
                                 public ::testing::WithParamInterface<std::tuple<int, BadFile>> {
protected:
    void PlantAt(int i, const BadFile& bad) {
        // For the loop, the link's target is its own file name. A relative target is looked up in
        // the link's folder, so following it leads back to the link and opening it fails.
        if (bad.plant == Plant::Folder)
            std::filesystem::create_directory(File(i));
        else if (bad.plant == Plant::LinkLoop)
            std::filesystem::create_symlink(File(i).filename(), File(i));
        else
            WriteBytes(File(i), bad.bytes);
    }
    // What stands at the path now, to compare before and after the saves.
    std::string Shape(int i) const {
        // symlink_status looks at the link itself, where status would follow the loop and fail.
        // The overload with an error code reports trouble without throwing.
        std::error_code ec;
        const auto status = std::filesystem::symlink_status(File(i), ec);
        if (status.type() == std::filesystem::file_type::directory) return "folder";
        if (status.type() == std::filesystem::file_type::symlink) return "link";
        const auto bytes = ReadBytes(File(i));
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_P(PersistableSOBadFileTest, StopsTheLoadWithOneLineAndIsNeverSavedOver) {
    const auto& [at, bad] = GetParam();
    // The good file takes the other index, so 0 tests what happens to a file after the failure and
    // 1 to a file before it.
    const int other = 1 - at;
    PlayInvalidSdkDevice();
    PlantAt(at, bad);
    WriteProgress(File(other), R"({"Levels":[true,true],"MaxPigs":7})");
    auto second = std::make_shared<GameData>(GameData::Authored());
    auto& p = AddPersister({second});
    // Both shapes are taken before the first frame, since the load and a possible ads-off save run
    // in the frames.
    const std::string before = Shape(at);
    const std::string otherBefore = Shape(other);

    testing::internal::CaptureStdout();
    Frames();
    const auto lines = Lines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("ridgeline_" + std::to_string(at) + ".pso"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find(bad.says), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("not saved over this run"), std::string::npos) << lines[0];
    // At 0 the load ends before file 1, so second keeps its authored 2 and not the 7 on disk. At 1
    // the good file comes first and brings the 7 in.
    if (at == 0) {
        EXPECT_EQ(second->MaxPigs, 2) << "the file after the bad one is not read";
        EXPECT_EQ(data->Levels, (std::vector<bool>{true, false, false}));
    } else {
        EXPECT_EQ(data->MaxPigs, 7) << "the file before the bad one is read";
    }
    EXPECT_EQ(Shape(at), before) << "no ads-off save after a failed load";

    // The run goes on with what it holds in memory; saves pass the file over, with one
    // line for the run, and write what was read.
    data->MaxPigs = 9;
    second->MaxPigs = 9;
    engine::Log::Capture log;
    testing::internal::CaptureStdout();
    // A file passed over does not count as a failure, so WriteData still succeeds. The second call
    // shows that the notice is not repeated.
    EXPECT_TRUE(p.WriteData());
    EXPECT_TRUE(p.WriteData());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Shape(at), before);
    // One notice for each file passed over, not for each save: both files at 0, the bad one alone
    // at 1.
    EXPECT_EQ(log.Count("was not read this run"), at == 0 ? 2u : 1u);
    if (at == 0) {
        EXPECT_EQ(Shape(other), otherBefore) << "not reached by the load, so kept too";
    } else {
        EXPECT_EQ(Stored(0).MaxPigs, 9);
        // The planted file names no RemoveAds, so the true set when the component woke survived
        // the load and reaches the disk with this save.
        EXPECT_TRUE(Stored(0).RemoveAds);
    }
}

// Wraps the text in the stream format. Given malformed JSON, it yields a file that gets through
// the stream reader and fails in the JSON reader, as the expected message shows.
std::vector<std::uint8_t> Stream(std::string_view json) {
    return engine::BinaryObjectStream::WriteString(json);
}
// Works on its own copy of the bytes. The position has to lie inside them, since the index is not
// checked.
std::vector<std::uint8_t> WithByte(std::vector<std::uint8_t> bytes, std::size_t at,
                                   std::uint8_t value) {
    bytes[at] = value;
    return bytes;
}

// Drops bytes from the end. The count must not exceed the size, or the unsigned subtraction would
// wrap to a huge length.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t count) {
    bytes.resize(bytes.size() - count);
    return bytes;
}

// Two indexes times eight kinds of damage make 16 tests. Offsets 5 and 17 lie in the 22 bytes
// before the length, so they damage the frame and not the text. Cutting 4 bytes takes the closing
// byte and the last three of the 13 bytes of text, leaving less than the length promises.
INSTANTIATE_TEST_SUITE_P(
    Files, PersistableSOBadFileTest,
    ::testing::Combine(
        ::testing::Values(0, 1),
        ::testing::Values(
            BadFile{"Empty", {}, "progress stream"},
            BadFile{"BrokenHeader", WithByte(Stream(R"({"MaxPigs":3})"), 5, 0x00),
                    "progress stream"},
            BadFile{"RootIsNotAString", WithByte(Stream(R"({"MaxPigs":3})"), 17, 0x05),
                    "progress stream"},
            BadFile{"Truncated", Cut(Stream(R"({"MaxPigs":3})"), 4), "progress stream"},
            BadFile{"MalformedJson", Stream(R"({"MaxPigs":)"), "ObjectJson"},
            BadFile{"WrongFieldType", Stream(R"({"Levels":[true],"MaxPigs":"five"})"), "MaxPigs"},
            BadFile{"AFolder", {}, "directory", Plant::Folder},
            BadFile{"ALinkLoop", {}, "symbolic links", Plant::LinkLoop})),
    [](const auto& info) {
        // Gives names such as TruncatedAt1. Without the index both runs of one damage would share
        // a name, which GoogleTest does not accept.
        return std::string(std::get<1>(info.param).name) + "At" +
               std::to_string(std::get<0>(info.param));
    });

TEST_F(PersistableSOTest, ASaveCutBeforeTheRenameLeavesTheOldFileWhole) {
    auto second = std::make_shared<GameData>(GameData::Authored());
    auto& p = AddPersister({second});
    Frames();
    ASSERT_TRUE(p.WriteData());
    // A full save has run by now, so there are old files whose survival can be checked.
    const auto before0 = ReadBytes(File(0));
    const auto before1 = ReadBytes(File(1));

    data->Levels[1] = true;
    second->MaxPigs = 9;
    // Returning false ends the save just before the new content would take the old file's place,
    // as a crash at that moment would.
    p.writeOptions.beforeRename = [](const std::filesystem::path&) { return false; };
    testing::internal::CaptureStdout();
    const auto saved = p.WriteData();
    const auto lines = Lines(testing::internal::GetCapturedStdout());
    EXPECT_FALSE(saved);
    ASSERT_EQ(lines.size(), 1u);
    // The printed line and the returned error are the same text.
    EXPECT_EQ(lines[0], saved.error());
    EXPECT_EQ(ReadBytes(File(0)), before0) << "the old progress survives the crash";
    EXPECT_EQ(ReadBytes(File(1)), before1) << "later assets are not written after a failure";

    // With the hook gone the same changes go through, so the failed save leaves nothing behind
    // that blocks a later one.
    p.writeOptions.beforeRename = nullptr;
    ASSERT_TRUE(p.WriteData());
    EXPECT_EQ(Stored(0).Levels, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Stored(1).MaxPigs, 9);
}

TEST_F(PersistableSOTest, AnUnusableDataFolderIsReportedNotThrown) {
    const auto blocker = dir / "not-a-folder";
    // A plain file stands where the data folder should be, so nothing can be created below it.
    WriteBytes(blocker, {1});
    eng.platform().SetDataFolder(blocker);
    auto& p = AddPersister();
    // Start-up prints a line of its own about such a folder; running it before the capture keeps
    // that line out of the count.
    Frames();
    testing::internal::CaptureStdout();
    const auto saved = p.WriteData();
    const auto lines = Lines(testing::internal::GetCapturedStdout());
    EXPECT_FALSE(saved);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("not-a-folder"), std::string::npos) << lines[0];
}

TEST_F(PersistableSOTest, ANamedPipeAsTheProgressFileIsRefusedWithoutWaiting) {
    // Mode 0600 gives the test's own user access, so the refusal cannot come from missing
    // permissions.
    ASSERT_EQ(::mkfifo(File(0).c_str(), 0600), 0);
    AddPersister();
    testing::internal::CaptureStdout();
    Frames();  // would block here for ever if the pipe were opened for reading
    const auto lines = Lines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("named pipe"), std::string::npos) << lines[0];
}

TEST_F(PersistableSOTest, StartUpRemovesOnlyOurOwnLeftoverTemporaryFiles) {
    const std::string dead = "999999999";  // above any pid the system hands out
    const std::string self = std::to_string(::getpid());
    // Both names consist of a dot, the persister's name, a number, .pso.tmp-, a process id and a
    // counter. Number 12 shows that it need not belong to an asset in the list. Our own id counts
    // as dead too, as this process has no save under way at start-up.
    const std::vector<std::string> ours = {".ridgeline_0.pso.tmp-" + dead + "-3",
                                           ".ridgeline_12.pso.tmp-" + self + "-0"};
    // Each name misses on one point: a process still alive, another persister, a letter for the
    // number, an extra counter, no leading dot, no counter, or no likeness at all.
    const std::vector<std::string> others = {".ridgeline_0.pso.tmp-" + std::to_string(::getppid()) +
                                                 "-1",  // a live writer's
                                             ".other_0.pso.tmp-" + dead + "-1",
                                             ".ridgeline_x.pso.tmp-" + dead + "-1",
                                             ".ridgeline_0.pso.tmp-" + dead + "-1-2",
                                             "ridgeline_0.pso.tmp-" + dead + "-1",
                                             ".ridgeline_0.pso.tmp-" + dead,
                                             "notes.txt"};
    for (const auto& name : ours) WriteBytes(dir / name, {1});
    for (const auto& name : others) WriteBytes(dir / name, {1});
    engine::Log::Capture log;
    AddPersister();
    Frames();
    for (const auto& name : ours) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const auto& name : others) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    EXPECT_EQ(log.Count("removed 2 temporary file(s)"), 1u);
}

TEST_F(PersistableSOTest, AnUnusableDataFolderIsSaidOnceAtStartUp) {
    const auto blocker = dir / "not-a-folder";
    // The second path lies below the plain file, so it does not exist and cannot be created
    // either.
    for (const auto& folder : {blocker, blocker / "below"}) {
        WriteBytes(blocker, {1});
        eng.platform().SetDataFolder(folder);
        // Each pass adds another persister to the same scene, so the instance left by the one
        // before is cleared first.
        PersistableSO::Instance = nullptr;
        AddPersister();
        testing::internal::CaptureStdout();
        Frames();
        const auto lines = Lines(testing::internal::GetCapturedStdout());
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_NE(lines[0].find("cannot hold progress"), std::string::npos) << lines[0];
    }
    // A folder that does not exist yet is fine, also relative to the working
    // folder: the first save makes it.
    const auto cwd = std::filesystem::current_path();
    // The working folder belongs to the whole process. The relative paths below resolve inside
    // dir, and the old folder is put back at the end so that later tests do not run here.
    std::filesystem::current_path(dir);
    for (const std::filesystem::path& folder :
         {dir / "new" / "deeper", std::filesystem::path("rel"),
          std::filesystem::path("rel/deeper")}) {
        eng.platform().SetDataFolder(folder);
        PersistableSO::Instance = nullptr;
        AddPersister();
        testing::internal::CaptureStdout();
        Frames();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << folder;
    }
    std::filesystem::current_path(cwd);
}

TEST(GameDataTest, TheSharedAssetIsOneAssetWithTheAuthoredValues) {
    auto a = GameData::Shared();
    // Compares pointers, so two separate copies with equal values would not pass.
    EXPECT_EQ(a, GameData::Shared());
    const GameData authored = GameData::Authored();
    EXPECT_EQ(authored.Levels, (std::vector<bool>{true, false, false, false, false, false, false}));
    EXPECT_FALSE(authored.RemoveAds);
    EXPECT_EQ(authored.MaxPigs, 2);
}

}  // namespace
