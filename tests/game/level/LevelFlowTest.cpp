/*
 * Plays levels by killing spawned animals one at a time and checks what each kill sets off: hunt
 * counter, score, rank, HUD texts, next wave, interstitial and level end. Enter loads a level with
 * a stored wave size, Kill fells one animal, and PlayThrough repeats that until the level
 * completes. A kill that clears a wave spawns the next one within the same call, so several tests
 * read Animals() without running a frame first. Hunt counter, score and rank are static and carry
 * over from one level to the next. Other tests cover spawning, sound and the singletons across
 * scene loads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "tests/support/LevelFixture.h"

using leveltest::LevelTest;

namespace {

// Kills animal after animal until the level completes (or `maxKills` is reached).
// Records, per kill, the wave it belonged to and its number within the wave.
struct Playthrough {
    int kills = 0;
    std::vector<std::pair<int, int>> adAt;  // (wave size, kill number in the wave)
    std::vector<int> waveSizes;             // size of each wave, as spawned
};

class LevelFlowTest : public LevelTest {
protected:
    // The cap of 200 stops the loop should the level never complete; a full run from a wave of one
    // needs 45 kills. The loop also ends when no animal is left, so Kill always has a target.
    Playthrough PlayThrough(int maxKills = 200) {
        Playthrough run;
        // The first wave raises no wave event, so its size is taken here. This also keeps
        // waveSizes non-empty for the back() call in the loop.
        run.waveSizes.push_back(static_cast<int>(Animals().size()));
        int killInWave = 0;
        while (levelCompletedCount == 0 && run.kills < maxKills && !Animals().empty()) {
            // Both counters are read before the kill, because the ad request and the wave event
            // are expected inside Kill; only the growth counts.
            const int before = AdRequests();
            const int wavesBefore = static_cast<int>(waveSizesHeard.size());
            Kill();
            ++run.kills;
            ++killInWave;
            // The ad is filed before the wave check below, so one shown on a wave's last kill
            // belongs to the cleared wave: the second kill in the wave of two gives {2, 2}, not
            // {3, 0}.
            if (AdRequests() > before) run.adAt.push_back({run.waveSizes.back(), killInWave});
            if (static_cast<int>(waveSizesHeard.size()) > wavesBefore) {
                // The new wave is already spawned and the dead animal no longer counted, so this
                // is the full size of the next wave.
                run.waveSizes.push_back(static_cast<int>(Animals().size()));
                killInWave = 0;
            }
            Frames();
        }
        return run;
    }
};

TEST_F(LevelFlowTest, FromTwoTheWavesGrowToNineAndTheLevelCompletes) {
    Enter(1, 2);
    ASSERT_EQ(Animals().size(), 2u);
    EXPECT_EQ(huntsText->text, "Total Hunts:\n0");

    const Playthrough run = PlayThrough();

    // Each wave is one larger than the last, so the total is 2 + 3 + ... + 9 = 44, worth 10 points
    // a hunt.
    EXPECT_EQ(run.kills, 44);
    EXPECT_EQ(run.waveSizes, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    // The wave size is in the progress record before the HUD hears of the cleared wave.
    EXPECT_EQ(waveSizesHeard, (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
    // The HUD hears of the cleared wave before the next one is spawned: only the
    // animal dying right now is still about.
    EXPECT_EQ(aliveAtWaveEvent, std::vector<int>(7, 1));
    EXPECT_EQ(levelCompletedCount, 1);
    // Nine is the largest wave: clearing it completes the level and leaves the record at 9 instead
    // of raising it to 10.
    EXPECT_EQ(data->MaxPigs, 9);
    EXPECT_TRUE(Animals().empty());
    EXPECT_EQ(LevelManager::totalHit, 44);
    EXPECT_EQ(LevelManager::Score, 440);
    EXPECT_EQ(LevelManager::Rank, "A");
    EXPECT_EQ(huntsText->text, "Total Hunts:\n44");
    EXPECT_EQ(statsText->text, "Good Job!Find Next 0 Targets And Shoot Them All ");
    for (int size = 3; size <= 9; ++size)
        EXPECT_TRUE(log.Contains("AppMetricaEvent: Level1MaxPigs" + std::to_string(size)));
}

TEST_F(LevelFlowTest, FromNineOneWaveEndsTheLevelWithoutAWaveEvent) {
    Enter(2, 9);
    const Playthrough run = PlayThrough();
    EXPECT_EQ(run.kills, 9);
    EXPECT_TRUE(waveSizesHeard.empty());
    EXPECT_EQ(levelCompletedCount, 1);
    EXPECT_EQ(data->MaxPigs, 9);
    EXPECT_FALSE(log.Contains("MaxPigs"));
    // Nine hunts alone would rank "C+", so the "A" comes from completing the level, not from the
    // counter.
    EXPECT_EQ(LevelManager::Rank, "A");
}

// A progress file can hold any int; only 1 to 9 lets a level end.
class DamagedStartWaveTest : public LevelFlowTest, public ::testing::WithParamInterface<int> {};

// The values 0 and 10 sit directly outside the allowed range. A rejected size is replaced by 2,
// which gives the same 44 kills as a normal start from two.
TEST_P(DamagedStartWaveTest, StartsWithTwoAfterOneErrorLineAndTheLevelEnds) {
    const int stored = GetParam();
    Enter(1, stored);
    EXPECT_EQ(Animals().size(), 2u);
    EXPECT_EQ(log.Count("stored wave size " + std::to_string(stored) + " is outside 1 to 9"), 1u);
    EXPECT_EQ(PlayThrough().kills, 44);
    EXPECT_EQ(levelCompletedCount, 1);
}

INSTANTIATE_TEST_SUITE_P(OutsideOneToNine, DamagedStartWaveTest,
                         ::testing::Values(0, -5, 10, 2'000'000'000));

TEST_F(LevelFlowTest, AStartWaveOfOneIsPlayedAsStored) {
    Enter(1, 1);
    EXPECT_EQ(Animals().size(), 1u);
    EXPECT_FALSE(log.Contains("is outside 1 to 9"));
    EXPECT_EQ(PlayThrough().kills, 45);
}

TEST_F(LevelFlowTest, InterstitialOnEverySecondKillOfAWaveWithNoCarryOver) {
    Enter(1, 2);
    const Playthrough run = PlayThrough();
    std::vector<std::pair<int, int>> expected;
    // Odd waves end on a kill without an ad, and that kill is not carried over: after the third
    // kill in the wave of three, the wave of four still shows its first ad on kill 2, not on kill
    // 1.
    for (int size = 2; size <= 9; ++size)
        for (int k = 2; k <= size; k += 2) expected.push_back({size, k});
    EXPECT_EQ(run.adAt, expected);
}

TEST_F(LevelFlowTest, AStrayKillAfterTheLastWaveOnlyCounts) {
    Enter(1, 9);
    PlayThrough();
    ASSERT_EQ(levelCompletedCount, 1);
    // The rank is changed by hand so that the stray kill has to set it again. With the level
    // complete it becomes "A", although ten hunts would otherwise give "C+".
    LevelManager::Rank = "B";
    hub->OnPigShoot.Invoke();  // some other animal dies
    EXPECT_EQ(LevelManager::totalHit, 10);
    EXPECT_EQ(LevelManager::Rank, "A");
    EXPECT_EQ(levelCompletedCount, 1);
    EXPECT_TRUE(Animals().empty());
}

TEST_F(LevelFlowTest, RankFollowsTheHuntCounter) {
    Enter(1, 2);
    // The pairs sit on both sides of each step, 5 to 6 and 10 to 11. Sixteen hunts stay below the
    // 44 that complete the level, so no "A" can interfere.
    const std::vector<std::pair<int, std::string>> table = {
        {1, "c"}, {5, "c"}, {6, "C+"}, {10, "C+"}, {11, "B"}, {15, "B"}, {16, "B"}};
    // Kills add up across the rows, so the hunt counts in the table must not decrease.
    int kills = 0;
    for (const auto& [hunts, rank] : table) {
        while (kills < hunts) {
            Kill();
            ++kills;
        }
        EXPECT_EQ(LevelManager::Rank, rank) << "after " << hunts << " hunts";
        EXPECT_EQ(LevelManager::Score, hunts * 10);
    }
}

TEST_F(LevelFlowTest, RankFollowsAHuntCounterCarriedOverFromTheLastLevel) {
    // Set before Enter, because loading a level keeps these statics. The two kills then take the
    // counter from 9 to 11, across the step from "C+" to "B".
    LevelManager::totalHit = 9;
    LevelManager::Score = 90;
    LevelManager::Rank = "C+";
    Enter(3, 2);
    EXPECT_EQ(huntsText->text, "Total Hunts:\n9");
    Kill();
    EXPECT_EQ(LevelManager::Rank, "C+");
    Kill();
    EXPECT_EQ(LevelManager::totalHit, 11);
    EXPECT_EQ(LevelManager::Score, 110);
    EXPECT_EQ(LevelManager::Rank, "B");
    EXPECT_EQ(huntsText->text, "Total Hunts:\n11");
}

TEST_F(LevelFlowTest, FirstWaveRunsAtDoubleSpeedOnlyOnItsLevels) {
    for (int level = 0; level < leveltest::kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // The counter would otherwise grow with every level in this loop and could reach the next
        // rank.
        LevelManager::totalHit = 0;
        Enter(level, 2);
        const bool doubled = level == 0 || level == 3 || level == 5 || level == 6;
        const float first = doubled ? 2.0f * leveltest::kTemplateSpeed : leveltest::kTemplateSpeed;
        for (Enemy* e : Animals()) {
            EXPECT_FLOAT_EQ(e->Speed, first);
            EXPECT_TRUE(e->isAngry);
        }
        Kill();
        Kill();  // clears the first wave; the second is spawned at once
        ASSERT_EQ(Animals().size(), 3u);
        for (Enemy* e : Animals()) EXPECT_FLOAT_EQ(e->Speed, leveltest::kTemplateSpeed);
    }
}

TEST_F(LevelFlowTest, AnimalsDropOntoTheDiagonalTenUnitsAboveThePlayer) {
    Enter(1, 9);  // the animals' first frame has not moved them much yet
    for (Enemy* e : Animals()) {
        const engine::Vector3 p = e->transform().position();
        EXPECT_NEAR(p.x, p.z, 1.0f);
        EXPECT_LE(std::abs(p.x), 101.0f);
        EXPECT_GT(p.y, 9.0f);
    }
}

TEST_F(LevelFlowTest, ASpawnedCopyKeepsItsTemplatesRotation) {
    Enter(1, 2);
    const engine::Quaternion authored = engine::math::Euler(0.0f, 70.0f, 0.0f);
    const engine::Template turned(
        "Turned", [authored](engine::GameObject& root) { root.transform().SetRotation(authored); });
    PigSpawner::Instance->spawn(turned);
    engine::GameObject* copy = engine::GameObject::Find("Turned");
    ASSERT_NE(copy, nullptr);
    // Comparing forward vectors shows the 70 degree turn directly; a copy spawned with identity
    // rotation would point along kForward.
    EXPECT_NEAR(
        engine::math::Distance(copy->transform().forward(), authored * engine::math::kForward),
        0.0f, 1e-5f);
}

TEST_F(LevelFlowTest, AmbiencePerLevel) {
    // Indexed by level, 0 to 6; an empty name means no ambient loop. Levels from 7 on leave the
    // loop body before the table is read, so the index stays in range.
    const std::vector<std::string> extra = {"Lion", "Gurilla", "Hyena",  "Tiger",
                                            "",     "Lion",    "Lioness"};
    for (int level = 0; level < leveltest::kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Clears what the previous pass left playing, so the checks below see only what this level
        // started.
        SilenceChannels();
        Enter(level, 2);
        const engine::AudioSource* music = audio->soundSource.Get();
        const engine::AudioSource* ambient = audio->soundExtraSource.Get();
        if (level >= 7) {
            EXPECT_FALSE(music->isPlaying());
            EXPECT_FALSE(music->clip);
            EXPECT_FALSE(ambient->isPlaying());
            continue;
        }
        EXPECT_EQ(music->clip, audio->BG);
        EXPECT_FLOAT_EQ(music->volume, 1.0f);
        EXPECT_TRUE(music->loop);
        EXPECT_TRUE(music->isPlaying());
        if (extra[static_cast<size_t>(level)].empty()) {
            EXPECT_FALSE(ambient->isPlaying());
            EXPECT_FALSE(ambient->clip);
            continue;
        }
        ASSERT_TRUE(ambient->clip);
        EXPECT_EQ(ambient->clip->name, extra[static_cast<size_t>(level)]);
        EXPECT_FLOAT_EQ(ambient->volume, 0.5f);
        EXPECT_TRUE(ambient->loop);
        EXPECT_TRUE(ambient->isPlaying());
    }
}

TEST_F(LevelFlowTest, TheRhinoLevelCallsEverySevenToFourteenSeconds) {
    Enter(4, 2);
    std::vector<double> calls;
    bool wasPlaying = false;
    // At 60 frames a second this is 150 seconds. Gaps of 14 seconds allow at least 10 calls and
    // gaps of 7 at most 21, hence the bounds on the count below.
    for (int i = 0; i < 60 * 150; ++i) {
        Frames();
        const engine::AudioSource* sfx = audio->sfxSource.Get();
        const bool playing = sfx && sfx->isPlaying() && sfx->clip == audio->Rhino;
        // Only the change from silent to playing counts, so a call lasting many frames is recorded
        // once, at its start.
        if (playing && !wasPlaying) calls.push_back(engine::Time::time());
        wasPlaying = playing;
    }
    ASSERT_GE(calls.size(), 10u);
    EXPECT_LE(calls.size(), 22u);
    EXPECT_GE(calls.front(), 7.0 - 0.05);
    EXPECT_LE(calls.front(), 14.0 + 0.05);
    for (size_t i = 1; i < calls.size(); ++i) {
        EXPECT_GE(calls[i] - calls[i - 1], 7.0 - 0.05);
        EXPECT_LE(calls[i] - calls[i - 1], 14.0 + 0.05);
    }
}

TEST_F(LevelFlowTest, TheKillHandlerOfAnEarlierVisitIsSkipped) {
    Enter(1, 2);
    engine::Ref<LevelManager> first = LevelManager::Instance;
    ASSERT_TRUE(first);
    Enter(1, 2);  // the scene again, as after a rewarded restart
    EXPECT_FALSE(first);
    ASSERT_TRUE(LevelManager::Instance);
    Kill();
    // Were the first visit's handler still run, this one kill would be counted twice.
    EXPECT_EQ(LevelManager::totalHit, 1);
    Kill();
    EXPECT_EQ(Animals().size(), 3u);
    EXPECT_EQ(waveSizesHeard, (std::vector<int>{3}));
}

TEST_F(LevelFlowTest, InstanceReadsAsGoneOnceItsSceneIsUnloaded) {
    Enter(1, 2);
    ASSERT_TRUE(LevelManager::Instance);
    ASSERT_TRUE(PigSpawner::Instance);
    // The build list is replaced by a single scene without a builder, so loading index 0 unloads
    // the level and creates no new managers.
    eng.scenes().SetBuildList({{"Empty", nullptr}});
    eng.scenes().LoadScene(0);
    Frames();
    EXPECT_FALSE(LevelManager::Instance);
    EXPECT_FALSE(PigSpawner::Instance);
    EXPECT_EQ(data->MaxPigs, 2);  // the record the ad layer reads outlives the scene
}

}  // namespace
