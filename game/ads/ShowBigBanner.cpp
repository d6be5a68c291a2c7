/*
 * Holds the big banners back one second in a routine; both calls are skipped while there is no
 * AdsManager.
 */
#include "game/ads/ShowBigBanner.h"

#include "game/ads/AdsManager.h"

void ShowBigBanner::OnEnable() {
    StartRoutine(ShowAfterASecond());
}

void ShowBigBanner::OnDisable() {
    if (AdsManager::Instance) AdsManager::Instance->HideBigBannnerAll();
}

engine::Routine ShowBigBanner::ShowAfterASecond() {
    co_await engine::WaitForSeconds{1.0f};
    if (AdsManager::Instance) AdsManager::Instance->ShowBigBannnerAll();
}
