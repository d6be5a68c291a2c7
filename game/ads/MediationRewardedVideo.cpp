#include "game/ads/MediationRewardedVideo.h"

#include "engine/util/Log.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobBase.h"

void MediationRewardedVideo::ShowRewardedVideoButtonClicked() {
    if (!AdmobBase::IsValidSDK()) return;
    engine::Log::Debug("MediationRewardedVideo: none ready; the ad network's rewarded video");
    if (AdmobAdsManager::Instance)
        AdmobAdsManager::Instance->ShowRewardedVideo();
    else
        engine::Log::Error("MediationRewardedVideo: no AdmobAdsManager for the rewarded video");
}
