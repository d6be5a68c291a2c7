// AdmobAdsManager: the game's manager of the ad network: consent and start-up, the
// interstitial and rewarded waterfalls (High, Medium, Low unit ids), the app-open ad,
// the banner lists and the paid-event reports. One per run, kept across scene loads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ads/AdmobBase.h"
#include "game/ads/MyBanner.h"
#include "game/ads/PositionEvent.h"
#include "services/adnetwork/AdTypes.h"
#include "services/adnetwork/UserConsent.h"

namespace services {
class AdNetwork;
class FullScreenAd;
}  // namespace services

class AdmobAdsManager : public AdmobBase {
public:
    // --- Class-wide state ---
    // The first manager created wins and lives for the run; later copies remove themselves.
    static inline engine::Ref<AdmobAdsManager> Instance;
    static inline bool blockAppOpen = false;  // no app-open ad while set
    static inline bool deviceCheck = false;   // copy of UseDeviceCheck, read by IsDeviceValid
    static inline std::string AdPlacement;    // placement of the ad being requested or shown
    static inline bool Reviewbool = false;    // review mode: no ad is requested or shown
    static inline bool firstAppopen = false;  // the first-start work is done

    // --- Settings (scene builder) ---
    bool UseAppOpen = false;
    bool UseRewardedVideo = false;
    bool UseBigBanner = false;
    bool UseMediationBanner = false;
    bool UseAdmobBanner = false;
    bool UsePaidEvent = false;  // paid events go to the event analytics service
    bool FamilyAds = false;     // requests carry "npa" = "1" (not the app-open one)
    bool UseDeviceCheck = false;
    std::string AppOpenId;
    std::string InterstitialHighId, InterstitialMediumId, InterstitialLowId;
    std::string RewardedAdIDHigh, RewardedAdIDMedium, RewardedAdIDLow;
    std::vector<MyBanner> Banners;
    std::vector<MyBanner> BigBanners;
    // Off: that waterfall has the Low tier only (and the rewarded High and Medium ids
    // are emptied when the manager is created).
    bool UseInterstitial3Ids = true;
    bool UseRewarded3Ids = true;

    // --- Events ---
    engine::Event<> OnRewardedVideoCompleted;
    engine::Event<> NoVideoAvailble;
    engine::Event<> OnAdShow;               // an interstitial or rewarded ad opened
    engine::Event<> OnInterstitialAdClose;  // an interstitial closed (before OnAdDismissed)
    PositionEvent OnBannerLoaded;
    engine::Event<> OnBannerHide;
    engine::Event<> OnBannerShow;
    engine::Event<> OnAppOpenShow;
    engine::Event<> OnAppOpenHide;
    engine::Event<> OnAdDismissed;  // an interstitial or rewarded ad closed
    // An interstitial asked to show failed to, and nothing shows in its place.
    engine::Event<> OnInterstitialShowFailed;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    // --- Interstitials ---
    void RequestInterstitialHigh();
    void RequestInterstitialMedium();
    void RequestInterstitialLow();
    bool HasInterstitialAvailable() const;
    // True when a loaded interstitial was asked to show (it may still fail to; that
    // raises OnInterstitialShowFailed). Without one, a new waterfall starts.
    bool ShowInterstitial();
    void ShowInterstitialVideoAd();

    // --- Rewarded videos ---
    void RequestRewardedVideoHigh();
    void RequestRewardedVideoMedium();
    void RequestRewardedVideoLow();
    void LoadRewardedVideo() { RequestRewardedVideoHigh(); }
    bool IsRewardedVideoAvaialable() const;
    void ShowRewardedVideo();
    void ShowRewardedVideoAPI();
    void unblockAppOpen() { blockAppOpen = false; }

    // --- Start-up, consent and the app-open ad ---
    void IntializeAdmob();
    void LoadForm();
    void LoadOpenApp();
    void ShowAppOpenAdIfAvailable();
    // True while the stored app-open ad may still be shown (despite the name).
    bool IsAppOpenAdTimedOut() const;
    bool initialised() const { return initialised_; }

    // --- Banners ---
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    void LoadBigBanner();
    void ShowBigBanner();
    void HideBigBanner();
    void DestoryBannerTop();
    void DestoryBannerBottom();

    // --- Device gate ---
    // True unless deviceCheck is set and the device has 1024 MB of memory or less.
    static bool IsDeviceValid();

    // --- Paid events (the unit id is the one of the ad that earned it) ---
    void HandlePaidEvent(const services::AdValue& value);
    void HandleInterstitialPaidEvent(const services::AdValue& value, const std::string& unitId);
    void HandleRewardedPaidEvent(const services::AdValue& value, const std::string& unitId);

    // Usable life of a loaded app-open ad, in seconds.
    static constexpr double TIMEOUT = 4.0 * 60.0 * 60.0;

private:
    enum Tier { High = 0, Medium = 1, Low = 2 };
    using AdPtr = std::shared_ptr<services::FullScreenAd>;

    services::AdNetwork& Network();
    services::AdRequest Request() const;
    bool Ready(const AdPtr& ad) const;
    // Destroys an ad, or, if it is on screen, keeps it until it has closed: destroying
    // it would take the ad (and its reward) away from the player.
    void Dispose(AdPtr& ad);
    void DisposeRetired();
    void HidePanelIfShown();
    void RunConsentFlowStep(bool afterLoad);

    // Waterfalls
    void RequestInterstitial(Tier tier);
    void OnInterstitialLoaded(Tier tier, AdPtr ad, std::optional<services::AdError> error);
    void InterstitialAdClicked();
    void InterstitialHandleOnAdOpened();
    void InterstitialHandleOnAdFailedToShow(Tier tier, const services::AdError& error);
    void InterstitialHandleOnAdClosed();
    void RequestRewarded(Tier tier);
    void OnRewardedLoaded(Tier tier, AdPtr ad, std::optional<services::AdError> error);
    void OnRewardedAdClicked();
    void HandleRewardedAdOpening(Tier tier);
    void HandleRewardedAdFailedToShow(Tier tier, const services::AdError& error);
    void HandleRewardedAdClosed(Tier tier);
    void OnUserEarnedReward(const services::Reward& reward);
    const std::string& InterstitialId(Tier tier) const;
    const std::string& RewardedId(Tier tier) const;

    // Consent and start-up
    void OnConsentInfoUpdated(std::optional<services::FormError> error);
    void OnLoadConsentForm(std::shared_ptr<services::ConsentForm> form,
                           std::optional<services::FormError> error);
    void OnShowForm(std::optional<services::FormError> error);
    void OnSdkStarted();
    void OnAppOpenLoaded(AdPtr ad, std::optional<services::AdError> error);
    void RequestAllBanners();
    void RequestUnloadedBanners();
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const services::AdError& error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidRecordImpression();

    std::array<AdPtr, 3> interstitials_;  // interstitialHigh, interstitialMedium, interstitialLow
    std::array<AdPtr, 3> rewardeds_;      // rewardedAdHigh, rewardedAdMedium, rewardedAd
    std::vector<AdPtr> retired_;          // replaced while on screen; destroyed once closed
    bool panelShownByShow_ = false;       // ShowInterstitial put the waiting panel up itself

    std::shared_ptr<services::ConsentForm> _consentForm;
    AdPtr appopenad;
    bool isShowingAd = false;
    double expiretime = 0.0;  // realtimeSinceStartup when the stored app-open ad expires
    bool initialised_ = false;

    int32_t interstitialCount = 0;
    int32_t rewardedvideoCount = 0;
};
