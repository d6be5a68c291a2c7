// A whole headless runtime with the game's build list, a private data folder and a
// fixed seed: the set-up every test that plays the real hunting scene shares.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/runtime/StandardSubsystems.h"
#include "game/bot/Marksman.h"
#include "game/core/GameData.h"
#include "game/menu/MainMenu.h"
#include "tests/support/TempDir.h"

class HuntingFixture : public ::testing::Test {
protected:
    explicit HuntingFixture(uint64_t seed = 20240611) {
        eng.platform().SetDataFolder(dir_);
        eng.platform().SetOperatingSystem("Linux 6.1.0 x86_64");
        eng.platform().SetSystemMemorySizeMB(8192);
        engine::AddStandardSubsystems(eng);
        // The ad timer's connectivity check echoes to this host: tests never reach
        // beyond the machine.
        eng.config().Set("ads.pingHost", "127.0.0.1");
        // A fixed seed for this run; the shared generator is handed back afterwards so
        // the tests that follow in this process see the sequence they would alone.
        savedRandom_ = engine::Random::state();
        engine::Random::InitState(seed);
        GameData::Shared()->MaxPigs = GameData::kFirstWave;
        MainMenu::SelectedLevel = 0;
        MainMenu::SelectedWeapon = 0;
        Marksman::runStats = {};
        content::RegisterScenes(eng.scenes());
    }
    ~HuntingFixture() override { engine::Random::SetState(savedRandom_); }

    // Loads the hunting scene now, so the test's first frame plays it.
    void LoadHunt() {
        ASSERT_TRUE(eng.scenes().LoadScene(content::SceneIndex::Hunting));
        eng.scenes().ProcessPendingLoads();
    }

    // Declared before the engine, so the engine shuts down before its folder goes.
    testsupport::TempDir tempDir_{"hunt"};
    const std::filesystem::path& dir_ = tempDir_.path();
    engine::Engine eng;
    engine::RandomGenerator::State savedRandom_;
};
