// AdsManager: the ads orchestrator that gameplay and menus ask for ads by placement. It
// picks the ad network or the mediation network by the remote switches, spaces timed
// interstitials with the ad timer, checks connectivity shortly before the timer runs
// out, routes banners and keeps the waiting panel up while a full-screen ad is open.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ads/AdmobBase.h"

class AdmobBanner;
struct MyBanner;

class AdsManager : public AdmobBase {
public:
    // --- Settings and state (written by RemoteSettings) ---
    bool AdmobFirst = false;                  // timed and untimed interstitials: ad network first
    int32_t AdsTimerThreshold = 30;           // seconds of one ad-timer cycle
    engine::Ref<engine::GameObject> Loading;  // the waiting panel
    bool isInternetAvailable = false;         // the last connectivity check got a reply

    // The live orchestrator: the last one created takes it.
    static inline engine::Ref<AdsManager> Instance;
    static inline bool ShowAd = false;  // the ad timer has run out
    static inline bool UseInterstitialToUnlock = false;
    static inline bool UseVideoInterstitialToUnlock = false;
    static inline bool IsMediationBottomBanner = false;
    static inline bool hideBigBannerBool = false;
    static inline int32_t InGameAdTextTimer = 3;
    static inline int32_t IdleScreenADThreshold = 15;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- Ad timer and connectivity ---
    void StartTimer();
    void checkPing();
    int32_t timerCount() const { return timer; }
    int32_t pingChecks() const { return pingChecks_; }  // checks started in this run

    // --- Interstitials ---
    void ShowTimerInterstitial(std::string_view placement);
    void ShowAdmobAdOnTimer(std::string_view placement);
    void ShowVideoAdOnTimer(std::string_view placement);
    void ShowVideoAdOnTimerFixed(std::string_view placement);
    void ShowInterstitial(std::string_view placement);
    void ShowAdmobInterstitial(std::string_view placement);
    void ShowMediationInterstitial(std::string_view placement);

    // --- Rewarded video: an earned reward arrives as EventManager::onRewardedVedio ---
    void ShowRewardedVideo(std::string_view placement);
    bool rewardOnInterstitial() const { return RewardOnInterstitial; }

    // --- Banners ---
    void ShowBannerTop();
    void ShowBannerBottom();
    void HideBannerTop();
    void HideBannerBottom();
    void ShowBannerAll();
    void HideBannerAll();
    void DestroyBannerAll();
    void ShowLastActiveBanners();
    void ShowBigBannnerAll();
    void HideBigBannnerAll();
    void ShowMediationBanner();
    void HideMediationBanner();

private:
    engine::Routine TimerSteps();
    bool MediationBannerInUse() const;
    // The first slot of Banners at the top (or bottom) edge, if any.
    AdmobBanner* FirstSlot(bool top) const;
    void SetPanel(bool active);
    void OnAppOpenShown();
    void OnAppOpenClosed();
    void OnInterstitialClosed();
    void OnFullScreenAdShown();

    int32_t timer = 0;
    engine::RoutineHandle timercoroutine;
    bool isPing = false;
    int32_t pingChecks_ = 0;
    // Set when the interstitial that opened stands in for a rewarded video.
    static inline bool RewardOnInterstitial = false;
    // An interstitial was asked to show in place of a rewarded video and has not yet
    // opened or failed.
    bool standInAsked_ = false;

    // What showed when the app-open ad opened; exactly that comes back when it closes.
    std::vector<engine::Ref<AdmobBanner>> shownBeforeAppOpen_;
    std::vector<engine::Ref<AdmobBanner>> bigShownBeforeAppOpen_;
    bool mediationShownBeforeAppOpen_ = false;
};
