// The hunter's records in the real hunting scene: the marksman's shots and kill move
// the counters through the rifle, the hit receivers and the animal's death, and
// leaving the level saves them where the next run finds them.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/core/HunterRecords.h"
#include "game/core/PersistableSO.h"
#include "game/core/ProgressFile.h"
#include "tests/support/HuntingFixture.h"

namespace {

class HunterRecordsHuntTest : public HuntingFixture {
protected:
    HunterRecordsHuntTest() { *HunterRecords::Shared() = HunterRecords{}; }
    ~HunterRecordsHuntTest() override { *HunterRecords::Shared() = HunterRecords{}; }
};

TEST_F(HunterRecordsHuntTest, AKillInTheHuntCountsAndOutlivesTheRun) {
    // The bullet camera would only slow the run down.
    eng.config().Set("actionCamera.enabled", false);
    LoadHunt();
    eng.scenes().activeScene().Create("Marksman").AddComponent<Marksman>();
    for (int frame = 0; frame < 60 * 120 && Marksman::runStats.kills < 1; ++frame)
        eng.Frame(1.0 / 60.0);
    ASSERT_EQ(Marksman::runStats.kills, 1);

    const HunterRecords& records = *HunterRecords::Shared();
    // The marksman keeps its own tally of what it did.
    EXPECT_EQ(records.Shots, Marksman::runStats.shots);
    EXPECT_EQ(records.Hits, Marksman::runStats.hitsBody + Marksman::runStats.hitsHead);
    EXPECT_EQ(records.HeadShots, Marksman::runStats.hitsHead);
    EXPECT_EQ(records.TotalKills(), 1);
    ASSERT_EQ(records.Kills.size(), 1u);
    EXPECT_EQ(records.Kills[0].Kind.find("Clone"), std::string::npos) << records.Kills[0].Kind;
    EXPECT_GT(records.LongestKill, 10.0f) << "the animals are far off";

    // Home: the level's scene goes, and its records are saved.
    ASSERT_TRUE(eng.scenes().LoadScene(content::SceneIndex::Menu));
    eng.Frame(1.0 / 60.0);
    EXPECT_FALSE(records.unsaved());
    auto json = ProgressFile::Read(
        ProgressFile::PathFor(dir_, PersistableSO::kGamePersisterName, HunterRecords::kFileIndex));
    ASSERT_TRUE(json) << json.error();
    HunterRecords next;
    ASSERT_TRUE(next.OverwriteFromJson(json.value()));
    EXPECT_EQ(next.Shots, records.Shots);
    EXPECT_EQ(next.Hits, records.Hits);
    EXPECT_EQ(next.HeadShots, records.HeadShots);
    EXPECT_FLOAT_EQ(next.LongestKill, records.LongestKill);
    EXPECT_EQ(next.KillsOf(records.Kills[0].Kind), 1);
}

}  // namespace
