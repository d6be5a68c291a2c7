// The game's end-to-end run: the marksman plays level 0 of the real hunting scene
// headless, from the first wave of 2 to the wave of 9, with a fixed seed.
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameData.h"
#include "game/core/ProgressFile.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/look/FPSController.h"
#include "tests/support/HuntingFixture.h"

namespace {

using MarksmanHuntTest = HuntingFixture;

TEST_F(MarksmanHuntTest, CompletesLevelZeroFromAWaveOfTwo) {
    LoadHunt();
    ASSERT_NE(engine::FindObjectOfType<FPSController>(), nullptr);
    ASSERT_NE(engine::FindObjectOfType<GunHanddle>(), nullptr);
    eng.scenes().activeScene().Create("Marksman").AddComponent<Marksman>();

    int levelCompleted = 0;
    EventManager::Instance->onLevelCompleted.AddListener([&] { ++levelCompleted; });

    // Twenty simulated minutes at most; a good run needs a fraction of that.
    const Marksman::Stats& stats = Marksman::runStats;
    for (int frame = 0; frame < 20 * 60 * 60; ++frame) {
        eng.Frame(1.0 / 60.0);
        if (stats.levelCompleted > 0 || stats.gameOvers > 0) break;
    }
    // Two more seconds: nothing more may happen once the last wave is down, but the
    // HUD's panel comes up and the next level is unlocked and saved.
    EXPECT_FALSE(GameData::Shared()->Levels.at(1)) << "not before the panel";
    for (int frame = 0; frame < 130; ++frame) eng.Frame(1.0 / 60.0);
    EXPECT_TRUE(GameData::Shared()->Levels.at(1));
    EXPECT_EQ(GameData::Shared()->MaxPigs, 2);
    const auto saved = ProgressFile::Read(dir_ / "ridgeline_0.pso");
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_TRUE(nlohmann::json::parse(*saved)["Levels"][1].get<bool>());

    EXPECT_EQ(stats.gameOvers, 0);
    EXPECT_EQ(levelCompleted, 1);
    EXPECT_EQ(stats.levelCompleted, 1);
    EXPECT_EQ(stats.kills, 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9);
    EXPECT_EQ(stats.wavesCleared, 8);
    EXPECT_GE(stats.shots, stats.kills);
    EXPECT_GE(stats.hitsBody + stats.hitsHead, stats.kills);
    EXPECT_LE(stats.hitsBody + stats.hitsHead, stats.shots);
    std::printf("marksman: %d shots, %d body and %d head hits, %d kills, %.0f s simulated\n",
                stats.shots, stats.hitsBody, stats.hitsHead, stats.kills, engine::Time::time());
}

}  // namespace
