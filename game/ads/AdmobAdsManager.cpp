/*
 * Runs two ad waterfalls, one for interstitials and one for rewarded videos, each trying the High
 * unit id, then Medium, then Low, until a load succeeds. A loaded ad waits in its tier's slot with
 * listeners attached, and a show takes the first ready slot. The ad's own events drive the rest: a
 * close starts the next waterfall, and a close or a failed show clears out ads that were replaced
 * while on screen. Both kinds share blockAppOpen, which is lifted by a delayed call after the
 * close or failure.
 */
#include "game/ads/AdmobAdsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/util/Log.h"
#include "game/ads/AdAnalytics.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MediationInterstitial.h"
#include "game/core/EventManager.h"
#include "game/level/LevelManager.h"
#include "services/adnetwork/AdNetwork.h"
#include "services/adnetwork/FullScreenAd.h"

namespace {
// Indexed by Tier, so the order must match the enum: High = 0, Medium = 1, Low = 2.
constexpr const char* kTierName[] = {"High", "Medium", "Low"};

// Does nothing when there is no AdsManager or it has no Loading object, so callers need not check
// either.
void SetPanel(bool active) {
    if (AdsManager::Instance && AdsManager::Instance->Loading)
        AdsManager::Instance->Loading->SetActive(active);
}
}  // namespace

void AdmobAdsManager::Awake() {
    // A second copy must return before touching anything below: Instance stays with the first
    // manager, which holds the loaded ads and the listeners.
    if (Instance) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    // With these two empty, only the Low id is left to request, which matches
    // RequestRewardedVideoHigh going straight to Low when the setting is off.
    if (!UseRewarded3Ids) {
        RewardedAdIDHigh.clear();
        RewardedAdIDMedium.clear();
    }
}

services::AdNetwork& AdmobAdsManager::Network() {
    return engine::Engine::Current().Get<services::AdNetwork>();
}

services::AdRequest AdmobAdsManager::Request() const {
    services::AdRequest request;
    if (FamilyAds) request.Extra("npa", "1");
    return request;
}

// An empty slot counts as not ready, so callers can pass a slot that was never filled or has been
// disposed of.
bool AdmobAdsManager::Ready(const AdPtr& ad) const {
    return ad && ad->CanShowAd();
}

// Leaves the slot empty in both cases. An ad on screen moves to retired_ with its listeners still
// attached, so its close or failure still reaches this manager and triggers DisposeRetired.
void AdmobAdsManager::Dispose(AdPtr& ad) {
    if (!ad) return;
    if (ad->showing())
        retired_.push_back(std::move(ad));
    else
        ad->Destroy();
    ad.reset();
}

void AdmobAdsManager::DisposeRetired() {
    // An ad that is still showing stays in the list and is looked at again on the next close or
    // failed show. Destroy runs inside the predicate, just before the entry is erased.
    std::erase_if(retired_, [](const AdPtr& ad) {
        if (ad->showing()) return false;
        ad->Destroy();
        return true;
    });
}

void AdmobAdsManager::HidePanelIfShown() {
    // The Low tier's show puts the waiting panel up itself; a failed show has no close
    // to take it down again, so the failure does.
    if (!panelShownByShow_) return;
    panelShownByShow_ = false;
    SetPanel(false);
}

const std::string& AdmobAdsManager::InterstitialId(Tier tier) const {
    return tier == High     ? InterstitialHighId
           : tier == Medium ? InterstitialMediumId
                            : InterstitialLowId;
}

const std::string& AdmobAdsManager::RewardedId(Tier tier) const {
    return tier == High ? RewardedAdIDHigh : tier == Medium ? RewardedAdIDMedium : RewardedAdIDLow;
}

// --- Interstitials ---

void AdmobAdsManager::RequestInterstitialHigh() {
    // With a single id there is nothing to fall through: Low is asked directly, and a Low failure
    // ends the attempt.
    if (!UseInterstitial3Ids) {
        RequestInterstitialLow();
        return;
    }
    RequestInterstitial(High);
}
void AdmobAdsManager::RequestInterstitialMedium() {
    RequestInterstitial(Medium);
}
void AdmobAdsManager::RequestInterstitialLow() {
    RequestInterstitial(Low);
}

void AdmobAdsManager::RequestInterstitial(Tier tier) {
    if (!IsValidSDK() || Reviewbool) return;
    // The slot is emptied before the load starts, so this tier has nothing to show until the
    // answer arrives. The other tiers keep what they hold.
    if (interstitials_[tier]) {
        engine::Log::Debug("Destroying the {} interstitial before loading a new one",
                           kTierName[tier]);
        Dispose(interstitials_[tier]);
    }
    const services::AdRequest request = Request();
    AdAnalytics::GameAdEvent("request", AdAnalytics::kInterstitialType, AdPlacement);
    // The answer may come after the manager is gone, so the callback holds a Ref and does nothing
    // once that is empty.
    Network().LoadInterstitial(
        InterstitialId(tier), request,
        [self = engine::Ref<AdmobAdsManager>(this), tier](AdPtr ad, auto error) {
            if (self) self->OnInterstitialLoaded(tier, std::move(ad), std::move(error));
        });
}

void AdmobAdsManager::OnInterstitialLoaded(Tier tier, AdPtr ad,
                                           std::optional<services::AdError> error) {
    // A failure moves one tier down: High asks Medium, Medium asks Low, and after Low nothing more
    // is requested until the next show or close starts again at High. A missing ad without an
    // error counts as a failure too.
    if (error || !ad) {
        if (tier == High) RequestInterstitialMedium();
        if (tier == Medium) RequestInterstitialLow();
        if (error)
            engine::Log::Debug("{} interstitial failed to load: {}", kTierName[tier],
                               error->message);
        else
            engine::Log::Debug("{} interstitial load answered with neither an ad nor an error",
                               kTierName[tier]);
        return;
    }
    AdAnalytics::GameAdEvent("loaded", AdAnalytics::kInterstitialType, AdPlacement);
    engine::Log::Debug("{} interstitial loaded: {}", kTierName[tier], ad->GetResponseInfo());
    if (interstitials_[tier])
        Dispose(interstitials_[tier]);  // a later load replaces an earlier one
    // Copied rather than moved, because ad is still used below to attach the listeners.
    interstitials_[tier] = ad;
    // The paid listener captures this string instead of the ad. An ad held by its own listener
    // would keep itself alive.
    const std::string unit = ad->unitId();
    ad->OnAdClicked.AddListener(this, [this] { InterstitialAdClicked(); });
    ad->OnAdFullScreenContentFailed.AddListener(this, [this, tier](const services::AdError& e) {
        InterstitialHandleOnAdFailedToShow(tier, e);
    });
    ad->OnAdFullScreenContentOpened.AddListener(this, [this] { InterstitialHandleOnAdOpened(); });
    ad->OnAdFullScreenContentClosed.AddListener(this, [this] { InterstitialHandleOnAdClosed(); });
    ad->OnAdPaid.AddListener(
        this, [this, unit](const services::AdValue& v) { HandleInterstitialPaidEvent(v, unit); });
}

bool AdmobAdsManager::HasInterstitialAvailable() const {
    return Ready(interstitials_[High]) || Ready(interstitials_[Medium]) ||
           Ready(interstitials_[Low]);
}

bool AdmobAdsManager::ShowInterstitial() {
    if (!IsValidSDK() || Reviewbool) return false;
    // An int rather than a Tier, because the search may step past Low. With High empty and Medium
    // ready it stops at 1; with nothing ready it ends at 3, and the bound is tested first so slot
    // 3 is never read.
    int tier = High;
    while (tier <= Low && !Ready(interstitials_[tier])) ++tier;
    if (tier > Low) {
        // Nothing can be shown now, so the caller gets false and the new waterfall serves a later
        // call.
        RequestInterstitialHigh();
        return false;
    }
    interstitials_[tier]->Show();
    AdAnalytics::CustomAdEvent("Admob_FailOver", AdPlacement);
    AdAnalytics::Event("interstitial");
    AdAnalytics::CustomAdEvent("interstitial", AdPlacement);
    AdAnalytics::DesignEvent("Interstitial");
    if (tier == Low) {
        panelShownByShow_ = true;
        SetPanel(true);
    }
    return true;
}

// Tries High, then the mediation network, then Medium, then Low. Mediation is skipped when
// IsDeviceValid refuses the device, so such a device goes on to the Medium and Low slots.
void AdmobAdsManager::ShowInterstitialVideoAd() {
    if (!IsValidSDK() || Reviewbool) return;
    AdPtr* picked = nullptr;
    if (Ready(interstitials_[High])) {
        picked = &interstitials_[High];
    } else if (MediationInterstitial::Instance &&
               MediationInterstitial::Instance->IsInterstitialAvailable() && IsDeviceValid()) {
        // Returns without the reports below, which cover only the ads held in this manager's own
        // slots.
        MediationInterstitial::Instance->ShowAd();
        return;
    } else if (Ready(interstitials_[Medium])) {
        picked = &interstitials_[Medium];
    } else if (Ready(interstitials_[Low])) {
        picked = &interstitials_[Low];
    }
    // Still null means that neither the three slots nor mediation had an ad to show.
    if (!picked) {
        RequestInterstitialHigh();
        return;
    }
    (*picked)->Show();
    AdAnalytics::Event("interstitial");
    AdAnalytics::CustomAdEvent("interstitial", AdPlacement);
}

void AdmobAdsManager::InterstitialAdClicked() {
    AdAnalytics::GameAdEvent("clicked", AdAnalytics::kInterstitialType, AdPlacement);
}

void AdmobAdsManager::InterstitialHandleOnAdOpened() {
    engine::Log::Debug("Interstitial opened");
    panelShownByShow_ = false;  // from here the close event takes the panel down
    OnAdShow.Invoke();
    blockAppOpen = true;
    AdAnalytics::GameAdEvent("show", AdAnalytics::kInterstitialType, AdPlacement);
    AdAnalytics::PlacementEvent("Interstitial");
    // The level's wave size needs a level; an interstitial before the first level has none.
    if (const auto waveSize = LevelManager::LastWaveSize())
        AdAnalytics::ExtrasEvent("Interstitial", "Lvl" + std::to_string(*waveSize));
}

void AdmobAdsManager::InterstitialHandleOnAdFailedToShow(Tier tier,
                                                         const services::AdError& error) {
    engine::Log::Debug("{} interstitial failed to show: {}", kTierName[tier], error.message);
    AdAnalytics::GameAdEvent("failedShow", AdAnalytics::kInterstitialType, AdPlacement);
    HidePanelIfShown();
    // As after a close: nothing is on screen any more, app-open ads may come back.
    Invoke("unblockAppOpen", 1.0f, [this] { unblockAppOpen(); });
    DisposeRetired();
    OnInterstitialShowFailed.Invoke();
}

void AdmobAdsManager::InterstitialHandleOnAdClosed() {
    engine::Log::Debug("Interstitial closed");
    // Listeners hear of the close before the next request goes out, and while app-open ads are
    // still blocked.
    OnInterstitialAdClose.Invoke();
    OnAdDismissed.Invoke();
    Invoke("unblockAppOpen", 1.0f, [this] { unblockAppOpen(); });
    DisposeRetired();
    // Starting again at High replaces the ad just shown if it came from that slot. A used Medium
    // or Low ad stays in its slot until its own tier is requested again.
    RequestInterstitialHigh();
}

// --- Rewarded videos ---

void AdmobAdsManager::RequestRewardedVideoHigh() {
    // This setting guards only the entry to the waterfall; the Medium and Low requests do not test
    // it.
    if (!UseRewardedVideo) return;
    if (!UseRewarded3Ids) {
        RequestRewardedVideoLow();
        return;
    }
    RequestRewarded(High);
}
void AdmobAdsManager::RequestRewardedVideoMedium() {
    RequestRewarded(Medium);
}
void AdmobAdsManager::RequestRewardedVideoLow() {
    RequestRewarded(Low);
}

void AdmobAdsManager::RequestRewarded(Tier tier) {
    if (!IsValidSDK() || Reviewbool) return;
    // The High tier keeps its previous ad until the new one arrives (the load callback
    // replaces it); the lower tiers start clean.
    if (tier != High && rewardeds_[tier]) Dispose(rewardeds_[tier]);
    // The slot for High may still hold a playable ad here, so a rewarded video can be shown while
    // its replacement loads.
    const services::AdRequest request = Request();
    AdAnalytics::GameAdEvent("request", AdAnalytics::kRewardedVideoType, AdPlacement);
    Network().LoadRewarded(RewardedId(tier), request,
                           [self = engine::Ref<AdmobAdsManager>(this), tier](AdPtr ad, auto error) {
                               if (self)
                                   self->OnRewardedLoaded(tier, std::move(ad), std::move(error));
                           });
}

void AdmobAdsManager::OnRewardedLoaded(Tier tier, AdPtr ad,
                                       std::optional<services::AdError> error) {
    // Same descent as for interstitials: High falls to Medium, Medium to Low, and a Low failure
    // stops there.
    if (error || !ad) {
        if (tier == High) RequestRewardedVideoMedium();
        if (tier == Medium) RequestRewardedVideoLow();
        engine::Log::Debug("{} rewarded ad failed to load: {}", kTierName[tier],
                           error ? error->message : "neither an ad nor an error");
        return;
    }
    AdAnalytics::GameAdEvent("loaded", AdAnalytics::kRewardedVideoType, AdPlacement);
    engine::Log::Debug("{} rewarded ad loaded: {}", kTierName[tier], ad->GetResponseInfo());
    // For High this is where the previous ad goes. If the player is still watching it, Dispose
    // retires it and the new ad takes the slot at once.
    if (rewardeds_[tier]) Dispose(rewardeds_[tier]);
    rewardeds_[tier] = ad;
    const std::string unit = ad->unitId();
    ad->OnAdClicked.AddListener(this, [this] { OnRewardedAdClicked(); });
    ad->OnAdFullScreenContentOpened.AddListener(this,
                                                [this, tier] { HandleRewardedAdOpening(tier); });
    ad->OnAdFullScreenContentFailed.AddListener(
        this, [this, tier](const services::AdError& e) { HandleRewardedAdFailedToShow(tier, e); });
    ad->OnAdFullScreenContentClosed.AddListener(this,
                                                [this, tier] { HandleRewardedAdClosed(tier); });
    ad->OnAdPaid.AddListener(
        this, [this, unit](const services::AdValue& v) { HandleRewardedPaidEvent(v, unit); });
}

bool AdmobAdsManager::IsRewardedVideoAvaialable() const {
    return Ready(rewardeds_[High]) || Ready(rewardeds_[Medium]) || Ready(rewardeds_[Low]);
}

void AdmobAdsManager::ShowRewardedVideo() {
    if (!IsValidSDK()) return;
    engine::Log::Debug("Showing a rewarded video");
    // Set before an ad is picked, so each way out has to lift it: the branch without a video does
    // so directly, while a close or failed show does so through the delayed call.
    blockAppOpen = true;
    int tier = High;
    while (tier <= Low && !Ready(rewardeds_[tier])) ++tier;
    if (tier > Low) {
        engine::Log::Debug("No Video Available!");
        NoVideoAvailble.Invoke();
        blockAppOpen = false;
        RequestRewardedVideoHigh();
        return;
    }
    // The reward has its own callback, separate from the close event, so closing the ad does not
    // grant anything by itself.
    rewardeds_[tier]->Show([self = engine::Ref<AdmobAdsManager>(this)](const services::Reward& r) {
        if (self) self->OnUserEarnedReward(r);
    });
    // Loads the next video while this one plays. With a single id, RequestRewarded disposes of the
    // Low slot right away; an ad already showing is then retired instead of destroyed and keeps
    // its reward callback.
    RequestRewardedVideoHigh();
}

void AdmobAdsManager::ShowRewardedVideoAPI() {
    // Without a ready ad this stays silent: unlike ShowRewardedVideo, it neither raises
    // NoVideoAvailble nor starts a waterfall.
    if (IsRewardedVideoAvaialable()) ShowRewardedVideo();
}

void AdmobAdsManager::OnUserEarnedReward(const services::Reward& reward) {
    engine::Log::Debug("Rewarded ad granted a reward: {} {}", reward.amount, reward.type);
    AdAnalytics::CustomAdEvent("rewarded_video", AdPlacement);
    AdAnalytics::Event("rewarded_video");
    AdAnalytics::DesignEvent("RewardedVideo");
    // EventManager is optional here; OnRewardedVideoCompleted is raised whether or not it exists.
    if (EventManager::Instance) EventManager::Instance->onRewardedVedio.Invoke();
    OnRewardedVideoCompleted.Invoke();
}

void AdmobAdsManager::OnRewardedAdClicked() {
    AdAnalytics::GameAdEvent("clicked", AdAnalytics::kRewardedVideoType, AdPlacement);
}

void AdmobAdsManager::HandleRewardedAdOpening(Tier tier) {
    engine::Log::Debug("{} rewarded ad opening", kTierName[tier]);
    // ShowRewardedVideo has already set this, but a delayed unblock left from an earlier ad may
    // have cleared it before this one opened.
    blockAppOpen = true;
    OnAdShow.Invoke();
    AdAnalytics::GameAdEvent("show", AdAnalytics::kRewardedVideoType, AdPlacement);
    AdAnalytics::PlacementEvent("Rewarded");
    AdAnalytics::ExtrasEvent("Rewarded", AdPlacement);
}

void AdmobAdsManager::HandleRewardedAdFailedToShow(Tier tier, const services::AdError& error) {
    engine::Log::Debug("{} rewarded ad failed to show: {}", kTierName[tier], error.message);
    AdAnalytics::GameAdEvent("failedShow", AdAnalytics::kRewardedVideoType, AdPlacement);
    // The show set blockAppOpen; without this the app-open ad would stay blocked for good.
    Invoke("unblockAppOpen", 1.0f, [this] { unblockAppOpen(); });
    DisposeRetired();
}

void AdmobAdsManager::HandleRewardedAdClosed(Tier tier) {
    engine::Log::Debug("{} rewarded ad closed", kTierName[tier]);
    Invoke("unblockAppOpen", 1.0f, [this] { unblockAppOpen(); });
    // Runs before the new request, so an ad retired during this show is destroyed now that it has
    // closed.
    DisposeRetired();
    RequestRewardedVideoHigh();
    OnAdDismissed.Invoke();
}

// --- Device gate ---

bool AdmobAdsManager::IsDeviceValid() {
    if (!deviceCheck) return true;
    // The limit itself is refused: 1024 gives false, 1025 gives true.
    return engine::Engine::Current().platform().SystemMemorySizeMB() > 1024;
}
