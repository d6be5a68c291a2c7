/*
 * Connects the mediation SDK's rewarded-video callbacks to the game's reward events, its analytics
 * and the flag that blocks app-open ads. Start subscribes the handlers; the two ordinary show
 * methods then ask the SDK for a video and set AdmobAdsManager::blockAppOpen, and the outcome
 * comes back through those handlers. A close or a failed show clears the flag one second later
 * through ResetAppOpen, unless another full-screen ad opens in that second and holds the block.
 * When the SDK has no video for the button, or a show fails, the request passes to
 * AdmobAdsManager.
 */
#include "game/ads/MediationRewardedVideo.h"

#include <exception>

#include "engine/util/Log.h"
#include "game/ads/AdAnalytics.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobBase.h"
#include "game/ads/MediationInitialization.h"
#include "game/ads/MediationInterstitial.h"
#include "game/core/EventManager.h"
#include "services/mediation/MediationNetwork.h"

namespace {

// The placement is read when the event fires, so changing AdPlacement while a video is up changes
// what its later events report.
void GameAdEvent(std::string_view action) {
    AdAnalytics::GameAdEvent(action, AdAnalytics::kRewardedVideoType, AdmobAdsManager::AdPlacement,
                             AdAnalytics::kMediationSdk);
}

void ShowAdNetworkInstead() {
    if (AdmobAdsManager::Instance)
        AdmobAdsManager::Instance->ShowRewardedVideo();
    else
        engine::Log::Error("Mediation: no AdmobAdsManager for the rewarded video");
}
}  // namespace

void MediationRewardedVideo::Start() {
    // Any other full-screen ad opening calls off an unblock this one left pending.
    if (AdmobAdsManager* ads = AdmobAdsManager::Instance.Get()) {
        ads->OnAdShow.AddListener(this, [] { MediationInterstitial::HoldAppOpenBlock(); });
        ads->OnAppOpenShow.AddListener(this, [] { MediationInterstitial::HoldAppOpenBlock(); });
    }
    // Without a valid SDK none of the handlers below is attached and subscribed() stays false.
    if (!AdmobBase::IsValidSDK()) return;
    // Not waiting for the mediation start-up: the SDK loads rewarded videos itself.
    subscribed_ = true;
    services::MediationNetwork& sdk = MediationInitialization::Sdk();
    sdk.OnRewardedVideoOpened.AddListener(this,
                                          [this](const auto& i) { RewardedVideoAdOpenedEvent(i); });
    // One SDK close event drives two handlers in a fixed order: the dismissal with its delayed
    // unblock, then the log of the end.
    sdk.OnRewardedVideoClosed.AddListener(this, [this](const auto& i) {
        RewardedVideoAdClosedEvent(i);
        RewardedVideoAdEndedEvent(i);
    });
    sdk.OnRewardedVideoAvailable.AddListener(
        this, [this](const auto& i) { RewardedVideoAvailabilityChangedEvent(i); });
    sdk.OnRewardedVideoUnavailable.AddListener(this, [this] { RewardedVideoAdUnAvailableEvent(); });
    sdk.OnRewardedVideoRewarded.AddListener(
        this, [this](const auto& p, const auto& i) { RewardedVideoAdRewardedEvent(p, i); });
    sdk.OnRewardedVideoShowFailed.AddListener(
        this, [this](const auto& e, const auto& i) { RewardedVideoAdShowFailedEvent(e, i); });
    sdk.OnRewardedVideoClicked.AddListener(
        this, [this](const auto& p, const auto& i) { RewardedVideoAdClickedEvent(p, i); });
}

bool MediationRewardedVideo::IsRewardedAvailable() const {
    return AdmobBase::IsValidSDK() && MediationInitialization::Sdk().IsRewardedVideoAvailable();
}

// Makes no check of its own, so callers ask IsRewardedAvailable first. A show the SDK reports as
// failed still reaches the ad network, through RewardedVideoAdShowFailedEvent.
void MediationRewardedVideo::ShowRewardedVideo() {
    MediationInitialization::Sdk().ShowRewardedVideo(AdmobAdsManager::AdPlacement);
    AdmobAdsManager::blockAppOpen = true;
}

// The guarded way to show: it tests the SDK and the availability itself and records the request in
// three analytics calls, which ShowRewardedVideo does not.
void MediationRewardedVideo::ShowRewardedVideoButtonClicked() {
    if (!AdmobBase::IsValidSDK()) return;
    services::MediationNetwork& sdk = MediationInitialization::Sdk();
    if (!sdk.IsRewardedVideoAvailable()) {
        engine::Log::Debug("Mediation: no rewarded video; the ad network's instead");
        // Returning here keeps the analytics below to requests that really went to the mediation
        // SDK.
        ShowAdNetworkInstead();
        return;
    }
    sdk.ShowRewardedVideo(AdmobAdsManager::AdPlacement);
    AdAnalytics::CustomAdEvent("rewarded_video", AdmobAdsManager::AdPlacement);
    AdAnalytics::Event("rewarded_video");
    AdAnalytics::DesignEvent("RewardedVideo");
    AdmobAdsManager::blockAppOpen = true;
}

// Demand-only videos are loaded by an explicit call, and the show method looks for the same
// REWARDED_INSTANCE_ID, so the id must not change between load and show.
void MediationRewardedVideo::LoadDemandOnlyRewardedVideo() {
    MediationInitialization::Sdk().LoadDemandOnlyRewardedVideo(REWARDED_INSTANCE_ID);
}

void MediationRewardedVideo::ShowDemandOnlyRewardedVideo() {
    services::MediationNetwork& sdk = MediationInitialization::Sdk();
    if (sdk.IsDemandOnlyRewardedVideoAvailable(REWARDED_INSTANCE_ID))
        sdk.ShowDemandOnlyRewardedVideo(REWARDED_INSTANCE_ID);
    else
        engine::Log::Debug("Mediation: no demand-only rewarded video for instance {}",
                           REWARDED_INSTANCE_ID);
}

void MediationRewardedVideo::ResetAppOpen() {
    AdmobAdsManager::blockAppOpen = false;
}

// --- Events ---

void MediationRewardedVideo::RewardedVideoAvailabilityChangedEvent(
    const services::MediationAdInfo& info) {
    engine::Log::Debug("Mediation rewarded video available ({}, {})", info.adNetwork,
                       info.instanceName);
    GameAdEvent("loaded");
}

void MediationRewardedVideo::RewardedVideoAdUnAvailableEvent() {
    engine::Log::Debug("Mediation rewarded video unavailable");
}

void MediationRewardedVideo::RewardedVideoAdOpenedEvent(const services::MediationAdInfo&) {
    // An earlier video may have closed less than a second ago; its pending ResetAppOpen would
    // otherwise clear the block while this one is on screen.
    MediationInterstitial::HoldAppOpenBlock();
    GameAdEvent("show");
    AdAnalytics::PlacementEvent("Rewarded");
    AdAnalytics::ExtrasEvent("Rewarded", AdmobAdsManager::AdPlacement);
}

void MediationRewardedVideo::RewardedVideoAdRewardedEvent(
    const services::MediationPlacement& placement, const services::MediationAdInfo&) {
    engine::Log::Debug("Mediation reward: {} {}", placement.rewardAmount, placement.rewardName);
    // The order matters when a listener throws: a failure in onRewardedVedio skips
    // OnRewardedVideoCompleted and the analytics event as well. Catching it here keeps a
    // std::exception from travelling back into the SDK's callback.
    try {
        if (EventManager::Instance) EventManager::Instance->onRewardedVedio.Invoke();
        if (AdmobAdsManager::Instance) AdmobAdsManager::Instance->OnRewardedVideoCompleted.Invoke();
        GameAdEvent("rewardReceived");
    } catch (const std::exception& e) {
        engine::Log::Debug("Mediation: a reward listener failed: {}", e.what());
    }
}

void MediationRewardedVideo::RewardedVideoAdClosedEvent(const services::MediationAdInfo&) {
    if (AdmobAdsManager::Instance) AdmobAdsManager::Instance->OnAdDismissed.Invoke();
    // Listeners of OnAdDismissed have run by now with the block still set; it lasts one more
    // second after the close.
    Invoke("ResetAppOpen", 1.0f, [this] { ResetAppOpen(); });
}

void MediationRewardedVideo::RewardedVideoAdEndedEvent(const services::MediationAdInfo&) {
    engine::Log::Debug("Mediation rewarded video ended");
}

void MediationRewardedVideo::RewardedVideoAdShowFailedEvent(const services::MediationError& error,
                                                            const services::MediationAdInfo&) {
    engine::Log::Debug("Mediation rewarded video failed to show: {} {}", error.code,
                       error.description);
    GameAdEvent("failedShow");
    // The show blocked app-open ads and no close will come to lift it.
    Invoke("ResetAppOpen", 1.0f, [this] { ResetAppOpen(); });
    // Comes after the unblock is scheduled: if the replacement video opens within the second, its
    // OnAdShow reaches the listener from Start, which calls that unblock off.
    ShowAdNetworkInstead();
}

void MediationRewardedVideo::RewardedVideoAdClickedEvent(
    const services::MediationPlacement& placement, const services::MediationAdInfo&) {
    engine::Log::Debug("Mediation rewarded video clicked ({})", placement.rewardName);
    GameAdEvent("clicked");
}
