/*
 * Shows the mediation network's interstitial and turns to the ad network when that is not
 * possible. ShowInterstitial stores the placement and hands the ConnectivityGate result to showAd,
 * which asks one of the two networks for an ad. What follows arrives as SDK events: opening holds
 * the block on app-open ads, while a close or a failed show lifts it one second later. The
 * handlers work only after SetInterstitialEvents, which MediationInitialization calls once the SDK
 * is started. The placement and the block are static fields of AdmobAdsManager, shared with the
 * other ad classes.
 */
#include "game/ads/MediationInterstitial.h"

#include <exception>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/util/Log.h"
#include "game/ads/AdAnalytics.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobBase.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MediationInitialization.h"
#include "game/ads/MediationRewardedVideo.h"
#include "game/level/LevelManager.h"
#include "services/mediation/MediationNetwork.h"

// The system name is matched by prefix, since rfind with position 0 can match only at the start. A
// name such as "Android OS 13" leads to the stored connectivity result, and to false if there is
// no orchestrator; "Windows 11" returns true at once.
bool MediationInterstitial::ConnectivityGate() {
    const std::string os = engine::Engine::Current().platform().OperatingSystem();
    if (os.rfind("Android", 0) != 0) return true;
    return AdsManager::Instance && AdsManager::Instance->isInternetAvailable;
}

// Find yields a pointer that can be tested, while MediationInitialization::Sdk returns a
// reference. Call this before Sdk wherever the service may be absent.
bool MediationInterstitial::SdkPresent() {
    return engine::Engine::Current().Find<services::MediationNetwork>() != nullptr;
}

void MediationInterstitial::Start() {
    // Any other full-screen ad opening calls off an unblock this one left pending.
    if (AdmobAdsManager* ads = AdmobAdsManager::Instance.Get()) {
        // InterstitialAdShowSucceededEvent also invokes OnAdShow, so the hold runs twice for this
        // class's own ad. Repeating it changes nothing.
        ads->OnAdShow.AddListener(this, [] { HoldAppOpenBlock(); });
        ads->OnAppOpenShow.AddListener(this, [] { HoldAppOpenBlock(); });
    }
}

void MediationInterstitial::HoldAppOpenBlock() {
    AdmobAdsManager::blockAppOpen = true;
    // Pending calls are cancelled by name, so these strings must match the names given to Invoke.
    // Example: one ad closes and schedules its unblock for 1.0 s later, and another opens after
    // 0.5 s. Without the cancel, the block would lift 0.5 s into the second ad.
    if (AdmobAdsManager::Instance) AdmobAdsManager::Instance->CancelInvoke("unblockAppOpen");
    if (Instance) Instance->CancelInvoke("ResetAppOpen");
    if (MediationRewardedVideo::Instance)
        MediationRewardedVideo::Instance->CancelInvoke("ResetAppOpen");
}

void MediationInterstitial::ResetAppOpen() {
    AdmobAdsManager::blockAppOpen = false;
}

// --- Set-up and loads ---

void MediationInterstitial::SetInterstitialEvents() {
    // These guards come before eventsSet_ is set, so a refused call can be repeated later.
    if (!AdmobBase::IsValidSDK() || !AdmobAdsManager::IsDeviceValid()) return;
    if (eventsSet_) return;  // once: a second set would answer every event twice
    eventsSet_ = true;
    services::MediationNetwork& sdk = MediationInitialization::Sdk();
    sdk.OnInterstitialReady.AddListener(this,
                                        [this](const auto& i) { InterstitialAdReadyEvent(i); });
    sdk.OnInterstitialLoadFailed.AddListener(
        this, [this](const auto& e) { InterstitialAdLoadFailedEvent(e); });
    // One SDK event feeds two handlers: the first reports the show and holds the app-open block,
    // the second only logs.
    sdk.OnInterstitialOpened.AddListener(this, [this](const auto& i) {
        InterstitialAdShowSucceededEvent(i);
        InterstitialAdOpenedEvent(i);
    });
    sdk.OnInterstitialShowFailed.AddListener(
        this, [this](const auto& e, const auto& i) { InterstitialAdShowFailedEvent(e, i); });
    sdk.OnInterstitialClicked.AddListener(this,
                                          [this](const auto& i) { InterstitialAdClickedEvent(i); });
    sdk.OnInterstitialClosed.AddListener(this,
                                         [this](const auto& i) { InterstitialAdClosedEvent(i); });
    sdk.OnImpressionDataReady.AddListener(this,
                                          [this](const auto* i) { ImpressionSuccessEvent(i); });
    // The first load comes after the subscriptions, so its ready or failed event is heard.
    LoadInterstitialButtonClicked();
}

void MediationInterstitial::LoadInterstitialButtonClicked() {
    if (!AdmobBase::IsValidSDK() || !AdmobAdsManager::IsDeviceValid() || !SdkPresent()) return;
    services::MediationNetwork& sdk = MediationInitialization::Sdk();
    // An interstitial that is already waiting is kept, so callers may ask for a load at any time
    // without checking first.
    if (sdk.IsInterstitialReady()) return;
    AdAnalytics::GameAdEvent("request", AdAnalytics::kInterstitialType,
                             AdmobAdsManager::AdPlacement, AdAnalytics::kMediationSdk);
    sdk.LoadInterstitial();
}

bool MediationInterstitial::IsInterstitialAvailable() const {
    return AdmobBase::IsValidSDK() && AdmobAdsManager::IsDeviceValid() && SdkPresent() &&
           MediationInitialization::Sdk().IsInterstitialReady();
}

// --- Showing ---

bool MediationInterstitial::ShowInterstitial(std::string_view placement) {
    // Stored ahead of every check because showAd, the event handlers and the analytics calls read
    // the placement from this static field, not from a parameter.
    AdmobAdsManager::AdPlacement = std::string(placement);
    if (AdmobAdsManager::Reviewbool) return false;
    if (AdmobAdsManager::IsDeviceValid()) return showAd(ConnectivityGate());
    // A low-memory device never uses the mediation network.
    AdmobAdsManager::AdPlacement = "1GBDevice";
    // The "1GBDevice" placement replaces the caller's before the ad network is asked. StartTimer
    // follows whatever the result.
    const bool shown = AdmobAdsManager::Instance && AdmobAdsManager::Instance->ShowInterstitial();
    if (AdsManager::Instance) AdsManager::Instance->StartTimer();
    return shown;
}

bool MediationInterstitial::ShowAd() {
    return !AdmobAdsManager::Reviewbool && AdmobBase::IsValidSDK() && showAd(ConnectivityGate());
}

// With no ad available it returns false and leaves the ad timer alone. Once the ad network has
// been asked, StartTimer is called even if the show was refused.
bool MediationInterstitial::ShowAdNetworkInstead() {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.Get();
    if (!ads || !ads->HasInterstitialAvailable()) return false;
    const bool shown = ads->ShowInterstitial();
    if (AdsManager::Instance) AdsManager::Instance->StartTimer();
    return shown;
}

// The fallbacks are tried in order: no connectivity, no SDK, nothing ready. True means that a
// network accepted the request or was asked to show, not that an ad is on screen; for the
// mediation network, the opened or show-failed event tells that later.
bool MediationInterstitial::showAd(bool isAvailable) {
    if (!isAvailable) {
        engine::Log::Debug("Mediation: no connectivity; the ad network's interstitial instead");
        return ShowAdNetworkInstead();
    }
    try {
        if (AdmobAdsManager::Reviewbool || !AdmobBase::IsValidSDK()) return false;
        if (!SdkPresent()) {
            engine::Log::Debug("Mediation: no SDK; the ad network's interstitial instead");
            return ShowAdNetworkInstead();
        }
        services::MediationNetwork& sdk = MediationInitialization::Sdk();
        if (!sdk.IsInterstitialReady()) {
            engine::Log::Debug("Mediation: no interstitial ready; the ad network's instead");
            // This load serves a later show. The current request does not wait for it and goes to
            // the ad network.
            LoadInterstitialButtonClicked();
            return ShowAdNetworkInstead();
        }
        // Set before the show request, so app-open ads are already blocked between the request and
        // the opened event.
        AdmobAdsManager::blockAppOpen = true;
        if (AdsManager::Instance && AdsManager::Instance->Loading)
            AdsManager::Instance->Loading->SetActive(true);
        sdk.ShowInterstitial(AdmobAdsManager::AdPlacement);
        AdAnalytics::CustomAdEvent("Mediation_", AdmobAdsManager::AdPlacement);
        AdAnalytics::CustomAdEvent("interstitial", AdmobAdsManager::AdPlacement);
        AdAnalytics::DesignEvent("Interstitial");
        if (AdsManager::Instance) AdsManager::Instance->StartTimer();
        return true;
    } catch (const std::exception& e) {
        engine::Log::Debug("Mediation: the interstitial show failed: {}", e.what());
    }
    return false;
}

// A variant of showAd that leaves the waiting panel down and returns no result. When isAvailable
// is false, it goes straight to the ad network without asking the mediation SDK for a load.
void MediationInterstitial::showAdWithPing(bool isAvailable) {
    if (isAvailable && SdkPresent()) {
        services::MediationNetwork& sdk = MediationInitialization::Sdk();
        if (sdk.IsInterstitialReady()) {
            AdmobAdsManager::blockAppOpen = true;
            sdk.ShowInterstitial(AdmobAdsManager::AdPlacement);
            AdAnalytics::CustomAdEvent("Mediation_", AdmobAdsManager::AdPlacement);
            AdAnalytics::CustomAdEvent("interstitial", AdmobAdsManager::AdPlacement);
            if (AdsManager::Instance) AdsManager::Instance->StartTimer();
            return;
        }
        LoadInterstitialButtonClicked();
    }
    if (AdmobAdsManager::Instance) AdmobAdsManager::Instance->ShowInterstitial();
}

void MediationInterstitial::LoadDemandOnlyInterstitial() {
    MediationInitialization::Sdk().LoadDemandOnlyInterstitial(INTERSTITIAL_INSTANCE_ID);
}

// Readiness is asked for this one instance id. If nothing is ready, the call only logs: it starts
// no load and does not turn to the ad network.
void MediationInterstitial::ShowDemandOnlyInterstitial() {
    services::MediationNetwork& sdk = MediationInitialization::Sdk();
    if (sdk.IsDemandOnlyInterstitialReady(INTERSTITIAL_INSTANCE_ID))
        sdk.ShowDemandOnlyInterstitial(INTERSTITIAL_INSTANCE_ID);
    else
        engine::Log::Debug("Mediation: no demand-only interstitial ready for instance {}",
                           INTERSTITIAL_INSTANCE_ID);
}

// --- Events ---

void MediationInterstitial::InterstitialAdReadyEvent(const services::MediationAdInfo&) {
    // Loads run ahead of shows, so the placement reported here is the one stored last, not
    // necessarily the one that will show this ad.
    AdAnalytics::GameAdEvent("loaded", AdAnalytics::kInterstitialType, AdmobAdsManager::AdPlacement,
                             AdAnalytics::kMediationSdk);
}

// A failed load is not retried here. A later show request that finds nothing ready starts a new
// one.
void MediationInterstitial::InterstitialAdLoadFailedEvent(const services::MediationError& error) {
    engine::Log::Debug("Mediation interstitial failed to load: {} {}", error.code,
                       error.description);
}

void MediationInterstitial::InterstitialAdShowSucceededEvent(const services::MediationAdInfo&) {
    AdAnalytics::GameAdEvent("show", AdAnalytics::kInterstitialType, AdmobAdsManager::AdPlacement,
                             AdAnalytics::kMediationSdk);
    HoldAppOpenBlock();
    // Invoked on the ad manager so that its listeners learn of a mediation interstitial too.
    if (AdmobAdsManager::Instance) AdmobAdsManager::Instance->OnAdShow.Invoke();
    AdAnalytics::PlacementEvent("Interstitial");
    // The level's wave size needs a level; an interstitial before the first level has none.
    if (const auto waveSize = LevelManager::LastWaveSize()) {
        // A wave size of 5 is reported as "Lvl5".
        AdAnalytics::ExtrasEvent("Interstitial", "Lvl" + std::to_string(*waveSize));
        engine::Log::Debug("Mediation interstitial shown at wave size {}", *waveSize);
    }
}

void MediationInterstitial::InterstitialAdOpenedEvent(const services::MediationAdInfo& info) {
    engine::Log::Debug("Mediation interstitial opened ({})", info.adNetwork);
}

void MediationInterstitial::InterstitialAdShowFailedEvent(const services::MediationError& error,
                                                          const services::MediationAdInfo&) {
    engine::Log::Debug("Mediation interstitial failed to show: {} {}", error.code,
                       error.description);
    // The show put the waiting panel up and no close will take it down.
    if (AdsManager::Instance && AdsManager::Instance->Loading)
        AdsManager::Instance->Loading->SetActive(false);
    // The ad network gets one try in place of the failed ad. Only if it shows nothing either are
    // the listeners told that the interstitial failed.
    if (AdmobAdsManager* ads = AdmobAdsManager::Instance.Get())
        if (!ads->ShowInterstitial()) ads->OnInterstitialShowFailed.Invoke();
    if (AdsManager::Instance) AdsManager::Instance->StartTimer();
    AdAnalytics::GameAdEvent("failedShow", AdAnalytics::kInterstitialType,
                             AdmobAdsManager::AdPlacement, AdAnalytics::kMediationSdk);
    // If the replacement ad opens within this second, HoldAppOpenBlock cancels the unblock, and
    // the block lasts until that ad is done.
    Invoke("ResetAppOpen", 1.0f, [this] { ResetAppOpen(); });
}

void MediationInterstitial::InterstitialAdClickedEvent(const services::MediationAdInfo&) {
    AdAnalytics::GameAdEvent("clicked", AdAnalytics::kInterstitialType,
                             AdmobAdsManager::AdPlacement, AdAnalytics::kMediationSdk);
}

void MediationInterstitial::InterstitialAdClosedEvent(const services::MediationAdInfo&) {
    if (AdmobAdsManager* ads = AdmobAdsManager::Instance.Get()) {
        ads->OnInterstitialAdClose.Invoke();
        ads->OnAdDismissed.Invoke();
    }
    // The shown interstitial is used up, so the next one is requested as soon as it closes.
    LoadInterstitialButtonClicked();
    Invoke("ResetAppOpen", 1.0f, [this] { ResetAppOpen(); });
}

void MediationInterstitial::ImpressionSuccessEvent(const services::MediationAdInfo* impression) {
    if (!impression) return;
    // An impression without a value is not worth a report.
    if (!impression->revenue) return;
    // The check above looks for a missing value, not for zero: a revenue of 0.0 is still reported.
    const double revenue = *impression->revenue;
    engine::Log::Debug("Ad Value: {}", revenue);
    AdAnalytics::MediationImpression(impression->adNetwork, impression->instanceName,
                                     impression->adUnit, revenue);
    // Raised before use, and only for impressions that carry a value, so the first report is
    // "Interstitial_1".
    ++AdCount;
    AdAnalytics::Event("Interstitial_" + std::to_string(AdCount));
    AdAnalytics::Event(impression->adUnit);
    // Stays empty when the ad unit matches none of the three names exactly; the revenue is then
    // reported without a type.
    std::optional<RevenueAdType> type;
    if (impression->adUnit == "banner")
        type = RevenueAdType::Banner;
    else if (impression->adUnit == "interstitial")
        type = RevenueAdType::Interstitial;
    else if (impression->adUnit == "rewarded_video")
        type = RevenueAdType::Rewarded;
    AdAnalytics::Revenue(revenue, "USD", type, impression->adNetwork, impression->instanceName);
}
