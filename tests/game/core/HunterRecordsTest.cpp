/*
 * Takes the hunter's counters and the progress record through saving and loading, and checks which
 * files a save may touch. In the tests that use files, data goes to disk first, then a persister
 * is added and one frame is run, after which the loaded values are expected in the fixture's
 * shared objects. Later saves are judged by reading the files back. The last test needs no files
 * and exercises the counting rules on a plain record.
 */
#include "game/core/HunterRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/util/Log.h"
#include "game/core/GameData.h"
#include "game/core/PersistableSO.h"
#include "game/core/ProgressFile.h"
#include "tests/support/CoreFixture.h"

namespace {

using coretest::CoreTest;
using coretest::WriteProgress;

// The game's own list: the progress record in file 0, the records in file 1.
class HunterRecordsTest : public CoreTest {
protected:
    // The position in objectsToPersist must agree with the index given to File(), and
    // persisterName with the prefix used there. With the two entries swapped, each record would be
    // looked for in the other's file.
    PersistableSO& AddPersister() {
        engine::World::BuildScope build(eng.world());
        auto& p = scene().Create("Persister").AddComponent<PersistableSO>();
        p.persisterName = "ridgeline";
        p.levelStatus = data;
        p.objectsToPersist = {data, records};
        return p;
    }
    std::filesystem::path File(int i) const {
        return dir / ("ridgeline_" + std::to_string(i) + ".pso");
    }

    // The persister gets these same objects, not copies, so a test sees loaded values here and
    // changes made here are what the next save writes.
    std::shared_ptr<GameData> data = std::make_shared<GameData>(GameData::Authored());
    std::shared_ptr<HunterRecords> records = std::make_shared<HunterRecords>();
};

TEST_F(HunterRecordsTest, AnOldDataFolderLoadsWithEmptyRecordsAndTheNextSaveAddsThem) {
    WriteProgress(File(0), R"({"Levels":[true,true,false],"RemoveAds":false,"MaxPigs":4})");
    PersistableSO& persister = AddPersister();
    Frames(1);
    EXPECT_EQ(data->Levels.size(), 3u);
    EXPECT_EQ(data->MaxPigs, 4);
    EXPECT_EQ(records->Shots, 0);
    EXPECT_TRUE(records->Kills.empty());

    // The whole text is compared below, so the names and order of the fields are fixed too. The
    // kind is stored as Lion, without the (Clone) ending.
    records->NoteShot();
    records->NoteHit(1, true);
    records->NoteKill("Lion(Clone)", 212.5f);
    ASSERT_TRUE(persister.WriteData());
    auto json = ProgressFile::Read(File(1));
    ASSERT_TRUE(json) << json.error();
    EXPECT_EQ(json.value(), R"({"Shots":1,"Hits":1,"HeadShots":1,"LongestKill":212.5,)"
                            R"("Kills":[{"Kind":"Lion","Kills":1}],"LongestKillKind":"Lion"})");
}

// Trophy, Medals and Version are unknown to this record and are passed over. LongestKillKind is
// absent from the file, which does not stop the load either.
TEST_F(HunterRecordsTest, ARecordsFileFromANewerGameWithMoreFieldsLoads) {
    WriteProgress(File(1), R"({"Shots":40,"Hits":22,"HeadShots":5,"LongestKill":388.0,)"
                           R"("Kills":[{"Kind":"Rhino","Kills":3,"Trophy":"horn"}],)"
                           R"("Medals":["steady"],"Version":2})");
    AddPersister();
    Frames(1);
    EXPECT_EQ(records->Shots, 40);
    EXPECT_EQ(records->Hits, 22);
    EXPECT_FLOAT_EQ(records->LongestKill, 388.0f);
    EXPECT_EQ(records->KillsOf("Rhino"), 3);
}

// A records file the load did not take in (a damaged progress file stopped the load
// before it, or one of its own fields has the wrong type) holds what the player had:
// no save of this run may replace it with what this run counted from blanks.
TEST_F(HunterRecordsTest, RecordsFilesThatWereNotReadAreNeverSavedOver) {
    const std::string good = R"({"Levels":[true,true],"RemoveAds":false,"MaxPigs":2})";
    const std::string kept = R"({"Shots":900,"Hits":700,"HeadShots":1,"LongestKill":80.0,)"
                             R"("Kills":[]})";
    // The length of progress also tells the cases apart below: only the damaged one is two bytes
    // long.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> progress;
        std::string records;
    };
    const Case cases[] = {
        {"damaged progress", {0x00, 0x01}, kept},
        {"wrong-typed records", engine::BinaryObjectStream::WriteString(good),
         R"({"Shots":900,"Hits":"700","HeadShots":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coretest::WriteBytes(File(0), c.progress);
        WriteProgress(File(1), c.records);
        // Both cases run in one fixture, so the instance and the counters of the previous case are
        // cleared. Otherwise the shot noted in the first case would still be there when the second
        // expects zero.
        PersistableSO::Instance = nullptr;
        *records = HunterRecords();
        PersistableSO& persister = AddPersister();
        Frames(1);
        // In the second case a valid Shots of 900 stands before the wrongly typed Hits, so zero
        // here means a failed read leaves nothing half filled in.
        EXPECT_EQ(records->Shots, 0) << "not read";
        records->NoteShot();
        engine::Log::Capture capture;
        // Holding a file back still counts as success for both calls.
        EXPECT_TRUE(persister.WriteData());
        EXPECT_TRUE(persister.WriteAsset(*records));
        // Damaged progress keeps both files from being written, which gives two lines; wrongly
        // typed records keep only their own, which gives one.
        EXPECT_EQ(capture.Count("was not read this run"), c.progress.size() == 2 ? 2u : 1u)
            << "one line per kept file, not one per save";
        EXPECT_EQ(ProgressFile::Read(File(1)).value(), c.records);
        EXPECT_EQ(coretest::ReadBytes(File(0)), c.progress)
            << "a damaged progress file is kept as well; a good one is written as before";
        engine::Destroy(persister.gameObject());
        Frames(1);
    }
}

// WriteAsset saves the records alone: the wave size raised in memory during a level
// reaches the progress file only with the next full save.
TEST_F(HunterRecordsTest, WriteAssetSavesOnlyThatAssetsFile) {
    const std::string progress = R"({"Levels":[true,false],"RemoveAds":false,"MaxPigs":2})";
    WriteProgress(File(0), progress);
    PersistableSO& persister = AddPersister();
    Frames(1);
    data->MaxPigs = 6;
    records->NoteKill("Zebra(Clone)", 99.0f);
    ASSERT_TRUE(persister.WriteAsset(*records));
    EXPECT_EQ(ProgressFile::Read(File(0)).value(), progress);
    EXPECT_NE(ProgressFile::Read(File(1)).value().find("\"Zebra\""), std::string::npos);
    // This has the same type as the persisted data but is not in the list, so a matching type is
    // not enough for WriteAsset.
    GameData stranger;
    EXPECT_FALSE(persister.WriteAsset(stranger));
}

TEST_F(HunterRecordsTest, KillsCountPerKindAndOnlyALongerShotIsTheLongest) {
    HunterRecords r;
    r.NoteKill("Tiger", 150.0f);
    r.NoteKill("Hyena(Clone)", 90.0f);
    // The ending is dropped with or without a space before it, so this adds to the Tiger count. At
    // 120 m it leaves the 150 m record alone.
    r.NoteKill("Tiger (Clone)", 120.0f);
    EXPECT_EQ(r.KillsOf("Tiger"), 2);
    EXPECT_EQ(r.KillsOf("Hyena"), 1);
    EXPECT_EQ(r.TotalKills(), 3);
    EXPECT_FLOAT_EQ(r.LongestKill, 150.0f);
    EXPECT_EQ(r.LongestKillKind, "Tiger") << "the longest shot's animal, not the latest";
    EXPECT_TRUE(r.unsaved());

    // One bullet through body and head in the same step is one hit, and a head shot.
    r.NoteHit(7, false);
    r.NoteHit(7, true);
    r.NoteHit(8, true);
    r.NoteHit(8, false);
    r.NoteHit(9, false);
    // Bullets 7, 8 and 9 make three hits. Bullets 7 and 8 touched the head, one after the body and
    // one before it, so the order of the two notes does not matter.
    EXPECT_EQ(r.Hits, 3);
    EXPECT_EQ(r.HeadShots, 2);
    const auto lines = r.Describe();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Longest kill: 150 m (Tiger)"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  Tiger: 2"), lines.end());
}

}  // namespace
