// GameData: the progress record (unlocked levels, ads-off flag, current wave size),
// one asset shared by the persister, the level flow, the HUD and the menu.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/PersistentAsset.h"

class GameData final : public PersistentAsset {
public:
    // What is stored, in this order. Writers index Levels only inside its length.
    std::vector<bool> Levels;  // one flag per level of the main menu; true = unlocked
    bool RemoveAds = false;    // ads-off flag; set on devices where the ad SDK is not valid
    int32_t MaxPigs = 0;       // animals in the current wave of the level in play

    template <class V>
    void Fields(V& v) {
        v("Levels", Levels);
        v("RemoveAds", RemoveAds);
        v("MaxPigs", MaxPigs);
    }

    std::string ToJson() const override;
    engine::Result<void> OverwriteFromJson(std::string_view json) override;

    // The values the asset ships with: seven levels, only the first unlocked, ads
    // on, a first wave of two.
    static constexpr int kLevelCount = 7;
    static constexpr int32_t kFirstWave = 2;
    static GameData Authored();

    // The one asset of this run. Every user takes this pointer, so a change made in
    // one scene is seen in the next even before it is saved.
    static std::shared_ptr<GameData> Shared();
};
