/*
 * Runs the wave loop of a hunting visit. Start takes the wave size from the progress record,
 * spawns that many animals and subscribes OnPigShoot to the kill event. From then on kills drive
 * everything: each one updates the counters and texts, and the one that clears the wave makes it
 * one larger and either spawns the next or, on reaching ten, completes the level. Score, Rank and
 * totalHit are static and outlast the scene, while pigcount, maxPigs and adcount belong to this
 * component.
 */
#include "game/level/LevelManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/util/Log.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AppMetricaEvent.h"
#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameData.h"
#include "game/level/Enemy.h"
#include "game/level/PigSpawner.h"
#include "game/menu/MainMenu.h"

namespace {

// Levels whose animals are quick enough that the first wave runs at double speed.
bool FirstWaveDoubled(int level) {
    return level == 0 || level == 3 || level == 5 || level == 6;
}

// Play only ever stores waves of 2 to 9 (1 is harmless: it runs 1 to 9). Anything
// else comes from a damaged or edited progress file, and would leave a level that
// can never end: no animals at all, or a wave that is never counted as cleared.
constexpr int kSmallestWave = 1;
constexpr int kLargestWave = 9;

}  // namespace

void LevelManager::Awake() {
    Instance = this;
}

void LevelManager::OnDestroy() {
    // The record itself, never the component: it lives on after the scene is unloaded.
    if (gameData) lastPlayed_ = gameData;
}

std::optional<int32_t> LevelManager::LastWaveSize() {
    // The living level flow comes first, because lastPlayed_ may still hold the record of an
    // earlier visit.
    if (Instance && Instance->gameData) return Instance->gameData->MaxPigs;
    if (lastPlayed_) return lastPlayed_->MaxPigs;
    return std::nullopt;
}

void LevelManager::Start() {
    const int level = MainMenu::SelectedLevel;
    StartAmbience(level);
    ShowHunts();
    if (gameData)
        maxPigs = gameData->MaxPigs;
    else
        engine::Log::Error(
            "LevelManager: no gameData set; the level starts with a wave of {}. Give the "
            "level flow the progress asset the persister saves",
            maxPigs);
    // OnPigShoot returns early once maxPigs is 10 or more, so a stored 10 is refused as well: its
    // wave would never lead to a completion event.
    if (maxPigs < kSmallestWave || maxPigs > kLargestWave) {
        engine::Log::Error(
            "LevelManager: the stored wave size {} is outside {} to {}; the level starts with a "
            "wave of {}. The progress file may be damaged; the next save stores the new size",
            maxPigs, kSmallestWave, kLargestWave, GameData::kFirstWave);
        maxPigs = GameData::kFirstWave;
        // In memory only: the file keeps what it holds until the game next saves.
        if (gameData) gameData->MaxPigs = maxPigs;
    }
    // Only this opening wave can be doubled; OnPigShoot passes false for the ones that follow.
    SpawnWave(maxPigs, FirstWaveDoubled(level));
    if (EventManager::Instance)
        EventManager::Instance->OnPigShoot.AddListener(this, [this] { OnPigShoot(); });
    else
        engine::Log::Error(
            "LevelManager: no EventManager, so no kill will be counted; put the hub in the "
            "first scene");
}

void LevelManager::StartAmbience(int level) {
    if (level < 0 || level > 6) return;  // beyond the ambience table: silence
    if (!AudioManager::instance) {
        engine::Log::Error(
            "LevelManager: no AudioManager, so level {} has no ambience; put the audio "
            "manager in the first scene",
            level);
        return;
    }
    AudioManager& audio = *AudioManager::instance;
    audio.PlaySingleBG(audio.BG, 1.0f, true);
    switch (level) {
        case 0:
        case 5:
            audio.PlaySingleExtraBG(audio.Lion, 0.5f, true);
            break;
        case 1:
            audio.PlaySingleExtraBG(audio.Gurilla, 0.5f, true);
            break;
        case 2:
            audio.PlaySingleExtraBG(audio.Hyena, 0.5f, true);
            break;
        case 3:
            audio.PlaySingleExtraBG(audio.Tiger, 0.5f, true);
            break;
        case 4:
            StartRoutine(RhinoCall());
            break;
        case 6:
            audio.PlaySingleExtraBG(audio.Lioness, 0.5f, true);
            break;
        default:
            break;
    }
}

// Waits before it plays, so the level opens without a call. The gap is drawn anew each time, and
// the audio manager is looked up again after every wait, as it may have gone meanwhile.
engine::Routine LevelManager::RhinoCall() {
    for (;;) {
        co_await engine::WaitForSeconds{static_cast<float>(engine::Random::Range(7, 15))};
        if (AudioManager::instance)
            AudioManager::instance->PlaySingleSFX(AudioManager::instance->Rhino, 1.0f);
    }
}

void LevelManager::OnPigShoot() {
    // Every second kill of a wave asks for an ad. In a wave of 3, kill 2 asks and kill 3 leaves
    // the count at 1, which the cleared wave then resets to 0.
    if (++adcount == 2) {
        adcount = 0;
        if (AdsManager::Instance)
            AdsManager::Instance->ShowVideoAdOnTimer("PigShoot");
        else
            engine::Log::Error(
                "LevelManager: no AdsManager for the kill's interstitial; put the ads "
                "orchestrator in the first scene");
    }
    ++pigcount;
    ++totalHit;
    ShowHunts();
    Score = totalHit * 10;
    RemainingPigs = maxPigs - pigcount;
    if (StatsText)
        StatsText->text =
            fmt::format("Good Job!Find Next {} Targets And Shoot Them All ", RemainingPigs);

    // Past 15 hunts no branch applies and Rank keeps its value. Counted from zero, the waves of 2
    // to 9 take 44 kills: B comes at the 11th and stays until the 44th sets A.
    if (totalHit <= 5)
        Rank = "c";
    else if (totalHit <= 10)
        Rank = "C+";
    else if (totalHit <= 15)
        Rank = "B";

    // Past the last wave a stray kill only counts.
    if (maxPigs >= 10) {
        // The ladder above may just have lowered the rank, so it is put back: with totalHit at 10
        // it has written "C+".
        if (maxPigs == 10) Rank = "A";
        return;
    }
    if (pigcount != maxPigs) return;

    adcount = 0;
    pigcount = 0;
    ++maxPigs;
    // Returns before the record is written, so the record keeps 9, a size that Start accepts on
    // the next visit.
    if (maxPigs == 10) {
        if (EventManager::Instance) EventManager::Instance->onLevelCompleted.Invoke();
        Rank = "A";
        return;
    }
    // Stored before the report and the event, so both see the new size: clearing a wave of 4 in
    // level 0 reports "Level0MaxPigs5".
    if (gameData) gameData->MaxPigs = maxPigs;
    AppMetricaEvent::ReportEvent(fmt::format("Level{}MaxPigs{}", MainMenu::SelectedLevel,
                                             gameData ? gameData->MaxPigs : maxPigs));
    if (EventManager::Instance) EventManager::Instance->onGameCompleted.Invoke();
    SpawnWave(maxPigs, false);
}

void LevelManager::SpawnWave(int count, bool doubleSpeed) {
    if (!pigSpwaner) {
        engine::Log::Error(
            "LevelManager: no pigSpwaner set, so no animals come; give the level flow the "
            "scene's PigSpawner");
        return;
    }
    for (int i = 0; i < count; ++i) {
        // Animal is private to the spawner and reachable here as a friend. spawn logs its own
        // failures, so a null is passed over without a message.
        Enemy* enemy = pigSpwaner->spawn(pigSpwaner->Animal);
        if (!enemy) continue;
        if (doubleSpeed) enemy->Speed *= 2.0f;
        enemy->isAngry = true;
    }
}

void LevelManager::ShowHunts() {
    if (PigsHitCount) PigsHitCount->text = fmt::format("Total Hunts:\n{}", totalHit);
}
