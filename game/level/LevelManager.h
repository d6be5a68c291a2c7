// LevelManager: runs one visit of the hunting scene: the level's ambience, the
// waves of animals, the hunt counter, score and rank, and the wave and level
// completion events the HUD turns into panels.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

class GameData;
class PigSpawner;

class LevelManager : public engine::Component {
public:
    // The level flow of the latest hunting scene. Never cleared; reads as false once
    // that scene is gone (readers want only gameData->MaxPigs, which outlives it).
    static inline engine::Ref<LevelManager> Instance;
    // The wave size in the progress record of the latest level flow of the run, also
    // after its scene is gone (the ad layer reports it with every interstitial, the
    // menu's included); empty before the first level.
    static std::optional<int32_t> LastWaveSize();

    engine::Ref<PigSpawner> pigSpwaner;
    engine::Ref<engine::Text> StatsText;  // the HUD's mission line, rewritten on every kill
    int32_t RemainingPigs = 0;            // animals left in the wave after the latest kill

    // Hunt state that carries over into the next visit until the HUD's home or
    // restart action resets it.
    static inline int32_t Score = 0;     // totalHit × 10
    static inline std::string Rank;      // "c", "C+", "B", "A"; empty at first
    static inline int32_t totalHit = 0;  // hunts since the last reset

    engine::Ref<engine::Text> PigsHitCount;  // the HUD's hunt counter
    // The progress record; must be the asset the persister saves.
    std::shared_ptr<GameData> gameData;

    void Awake() override;
    // Ambience, the first wave and the kill handler.
    void Start() override;
    void OnDestroy() override;

private:
    void StartAmbience(int level);
    engine::Routine RhinoCall();
    // Once for every animal death.
    void OnPigShoot();
    void SpawnWave(int count, bool doubleSpeed);
    void ShowHunts();

    int32_t pigcount = 0;  // kills in the current wave
    int32_t maxPigs = 2;   // size of the current wave
    int32_t adcount = 0;   // kills since this wave's latest interstitial request

    // The record of the latest level flow that has gone, for LastWaveSize.
    static inline std::shared_ptr<GameData> lastPlayed_;
};
