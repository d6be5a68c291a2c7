// The game's end-to-end run: the marksman plays level 0 of the real hunting scene
// headless, from the first wave of 2 to the wave of 9, with a fixed seed.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/RenderBackend.h"
#include "engine/runtime/StandardSubsystems.h"
#include "game/core/EventManager.h"
#include "game/core/GameData.h"
#include "game/menu/MainMenu.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/Marksman.h"

namespace {

class MarksmanHuntTest : public ::testing::Test {
protected:
    MarksmanHuntTest() {
        static std::atomic<int> counter{0};
        dir_ =
            std::filesystem::temp_directory_path() /
            ("ridgeline-marksman-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        eng.platform().SetDataFolder(dir_);
        eng.platform().SetOperatingSystem("Linux 6.1.0 x86_64");
        eng.platform().SetSystemMemorySizeMB(8192);
        engine::AddStandardSubsystems(eng);
        // A fixed seed for this run; the shared generator is handed back afterwards so
        // the tests that follow in this process see the sequence they would alone.
        savedRandom_ = engine::Random::state();
        engine::Random::InitState(20240611);
        GameData::Shared()->MaxPigs = GameData::kFirstWave;
        MainMenu::SelectedLevel = 0;
        MainMenu::SelectedWeapon = 0;
        Marksman::runStats = {};
        content::RegisterScenes(eng.scenes());
    }
    ~MarksmanHuntTest() override {
        engine::Random::SetState(savedRandom_);
        std::filesystem::remove_all(dir_);
    }

    engine::Engine eng;
    std::filesystem::path dir_;
    engine::RandomGenerator::State savedRandom_;
};

TEST_F(MarksmanHuntTest, CompletesLevelZeroFromAWaveOfTwo) {
    ASSERT_TRUE(eng.scenes().LoadScene(content::SceneIndex::Hunting));
    eng.scenes().ProcessPendingLoads();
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
    // Two more seconds: nothing more may happen once the last wave is down.
    for (int frame = 0; frame < 120; ++frame) eng.Frame(1.0 / 60.0);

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
