// The longest kill's file, written off the main thread: only a longer kill replaces
// what the file holds, and a saver that goes away at once still writes what it was given.
#include <gtest/gtest.h>

#include <memory>

#include "game/level/ReplaySaver.h"
#include "game/level/ShotReplayFile.h"
#include "tests/support/TempDir.h"

namespace {

std::shared_ptr<const ShotReplay> KillAt(float distance) {
    auto r = std::make_shared<ShotReplay>();
    r->kind = "Lion";
    r->distance = distance;
    r->boneNames = {"Model"};
    r->samples.resize(2);
    return r;
}

float DistanceOnDisk(const std::filesystem::path& file) {
    auto loaded = ShotReplayFile::Load(file);
    return loaded ? loaded->distance : -1.0f;
}

TEST(ReplaySaverTest, OnlyALongerKillReplacesTheFile) {
    const testsupport::TempDir dir("replay-saver");
    const auto file = ShotReplayFile::In(dir.path());
    ASSERT_TRUE(ShotReplayFile::Save(file, *KillAt(150.0f)));  // an earlier game's
    ReplaySaver saver(file);
    saver.Offer(KillAt(120.0f));
    saver.Wait();
    EXPECT_FLOAT_EQ(DistanceOnDisk(file), 150.0f);
    saver.Offer(KillAt(210.0f));
    saver.Offer(KillAt(180.0f));
    saver.Wait();
    EXPECT_FLOAT_EQ(DistanceOnDisk(file), 210.0f);
}

TEST(ReplaySaverTest, ASaverThatGoesAwayAtOnceStillWritesTheKill) {
    const testsupport::TempDir dir("replay-saver");
    const auto file = ShotReplayFile::In(dir.path());
    for (int i = 0; i < 20; ++i) {
        std::filesystem::remove(file);
        {
            ReplaySaver saver(file);
            saver.Offer(KillAt(100.0f + static_cast<float>(i)));
        }  // the level ends in the kill's frame
        ASSERT_FLOAT_EQ(DistanceOnDisk(file), 100.0f + static_cast<float>(i)) << i;
    }
}

}  // namespace
