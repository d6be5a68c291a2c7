// AdsManager: the ads orchestrator that gameplay and menus ask for ads by placement.
// Only the entry points the level flow uses exist so far; each writes a debug line.
#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ads/AdmobBase.h"

class AdsManager : public AdmobBase {
public:
    // The live orchestrator: the last one created takes it.
    static inline engine::Ref<AdsManager> Instance;

    // The waiting panel, up while a full-screen ad opens or is on screen.
    engine::Ref<engine::GameObject> Loading;

    void Awake() override;

    // A timed interstitial request; the caller relies on nothing it does.
    void ShowVideoAdOnTimer(std::string_view placement);
    // Offers a rewarded video; an earned reward arrives as EventManager::onRewardedVedio.
    void ShowRewardedVideo(std::string_view placement);
};
