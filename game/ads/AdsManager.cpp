#include "game/ads/AdsManager.h"

#include "engine/util/Log.h"

void AdsManager::Awake() {
    Instance = this;
}

void AdsManager::ShowVideoAdOnTimer(std::string_view placement) {
    engine::Log::Debug("AdsManager: ShowVideoAdOnTimer {}", placement);
}

void AdsManager::ShowRewardedVideo(std::string_view placement) {
    engine::Log::Debug("AdsManager: ShowRewardedVideo {}", placement);
}
