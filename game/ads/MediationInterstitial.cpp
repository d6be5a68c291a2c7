#include "game/ads/MediationInterstitial.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/util/Log.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobBase.h"
#include "game/ads/AdsManager.h"

bool MediationInterstitial::ConnectivityGate() {
    const std::string os = engine::Engine::Current().platform().OperatingSystem();
    if (os.rfind("Android", 0) != 0) return true;
    return AdsManager::Instance && AdsManager::Instance->isInternetAvailable;
}

void MediationInterstitial::ShowInterstitial(std::string_view placement) {
    AdmobAdsManager::AdPlacement = std::string(placement);
    if (AdmobAdsManager::Reviewbool) return;
    if (AdmobAdsManager::IsDeviceValid()) {
        showAd(ConnectivityGate());
        return;
    }
    // A low-memory device never uses the mediation network.
    AdmobAdsManager::AdPlacement = "1GBDevice";
    if (AdmobAdsManager::Instance) AdmobAdsManager::Instance->ShowInterstitial();
    if (AdsManager::Instance) AdsManager::Instance->StartTimer();
}

void MediationInterstitial::ShowAd() {
    if (!AdmobAdsManager::Reviewbool && AdmobBase::IsValidSDK()) showAd(ConnectivityGate());
}

void MediationInterstitial::showAd(bool isAvailable) {
    if (!isAvailable) {
        engine::Log::Debug("MediationInterstitial: no connectivity; the ad network's instead");
        ShowAdNetworkInstead();
        return;
    }
    engine::Log::Debug("MediationInterstitial: no mediation SDK; the ad network's instead");
    ShowAdNetworkInstead();
}

void MediationInterstitial::ShowAdNetworkInstead() {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.Get();
    if (!ads || !ads->HasInterstitialAvailable()) return;
    ads->ShowInterstitial();
    if (AdsManager::Instance) AdsManager::Instance->StartTimer();
}
