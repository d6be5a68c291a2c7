/*
 * Decides which ad source answers each of the game's requests and ties the ads' events together. A
 * one-second timer sets ShowAd, which the timed interstitials need; the other interstitial calls
 * ignore it. Start subscribes to AdmobAdsManager, so that manager must exist by then. Its events
 * drive the waiting panel, turn an interstitial that stood in for a rewarded video into one
 * reward, and hide the banners under an app-open ad and restore them at its close.
 */
#include "game/ads/AdsManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/util/Config.h"
#include "engine/util/Log.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobBanner.h"
#include "game/ads/MediationInitialization.h"
#include "game/ads/MediationInterstitial.h"
#include "game/ads/MediationRewardedVideo.h"
#include "game/ads/PingInternet.h"
#include "game/core/EventManager.h"

namespace {

// Used to split the slots into two edges: a position that is not one of these three counts as
// bottom.
bool IsTop(BannerPos p) {
    return p == BannerPos::Top || p == BannerPos::TopLeft || p == BannerPos::TopRight;
}

}  // namespace

void AdsManager::Awake() {
    Instance = this;
}

void AdsManager::OnDestroy() {
    // A copy destroyed after a newer one has taken over must not clear the newer one's pointer.
    if (Instance == this) Instance = nullptr;
}

void AdsManager::Start() {
    // Started before the manager is looked up, so the timer runs even when there is nothing to
    // listen to.
    StartTimer();
    AdmobAdsManager* ads = AdmobAdsManager::Instance.Get();
    if (!ads) {
        engine::Log::Error(
            "AdsManager: no AdmobAdsManager to listen to; create it before the orchestrator "
            "(LongLivedServices does)");
        return;
    }
    ads->OnAppOpenShow.AddListener(this, [this] { OnAppOpenShown(); });
    ads->OnAppOpenHide.AddListener(this, [this] { OnAppOpenClosed(); });
    ads->OnInterstitialAdClose.AddListener(this, [this] { OnInterstitialClosed(); });
    ads->OnAdShow.AddListener(this, [this] { OnFullScreenAdShown(); });
    ads->OnInterstitialShowFailed.AddListener(this, [this] {
        if (standInAsked_)
            engine::Log::Debug(
                "AdsManager: the interstitial for the rewarded video failed to show");
        standInAsked_ = false;
    });
    // Only the panel comes down here; the reward depends on OnInterstitialAdClose.
    ads->OnAdDismissed.AddListener(this, [this] { SetPanel(false); });
}

void AdsManager::SetPanel(bool active) {
    if (Loading) Loading->SetActive(active);
}

// --- Ad timer and connectivity ---

void AdsManager::StartTimer() {
    // Restarting also withdraws ShowAd, so timed ads are held back until a full new cycle has
    // passed.
    timer = 0;
    ShowAd = false;
    // A restarted cycle gets its own connectivity check.
    isPing = false;
    // The old routine must stop first, or two routines would advance the same timer and the cycle
    // would run out early.
    if (timercoroutine) {
        StopRoutine(timercoroutine);
        timercoroutine = {};
    }
    timercoroutine = StartRoutine(TimerSteps());
}

// One routine that loops rather than one routine per step: the same single waiting step,
// without a new coroutine frame every second.
engine::Routine AdsManager::TimerSteps() {
    // With a threshold of 30, for example, the ping goes out at second 25, isPing keeps seconds 26
    // to 29 from repeating it, and second 30 sets ShowAd and ends the routine. Nothing counts
    // after that until StartTimer is called again, so ShowAd stays true while it waits to be used.
    for (;;) {
        co_await engine::WaitForSeconds{1.0f};
        ++timer;
        engine::Log::Debug("Ads Timer: {}", timer);
        if (timer < AdsTimerThreshold) {
            if (timer >= AdsTimerThreshold - 5 && !isPing) {
                isPing = true;
                checkPing();
            }
            continue;
        }
        ShowAd = true;
        timer = 0;
        isPing = false;
        // Cleared before the routine ends, so the next StartTimer does not try to stop one that
        // has already finished.
        timercoroutine = {};
        co_return;
    }
}

void AdsManager::checkPing() {
    ++pingChecks_;
    const std::string host =
        engine::Engine::Current().config().GetString("ads.pingHost", "8.8.8.8");
    PingInternet::PingAsync(
        host, 120, [self = engine::Ref<AdsManager>(this)](const PingInternet::Outcome& outcome) {
            // The answer comes through a callback, and this component may be gone by then.
            if (!self) return;
            // A check that failed to run says nothing about the connection, so the last known
            // state is kept. A check that ran without a reply does set isInternetAvailable to
            // false.
            if (outcome.failed) {
                engine::Log::Debug("Ping check failed: {}", outcome.error);
                return;
            }
            self->isInternetAvailable = outcome.reply.has_value();
            if (self->isInternetAvailable)
                engine::Log::Debug("Ping: internet available");
            else
                engine::Log::Debug("Ping: no internet");
        });
}

// --- Interstitials ---

void AdsManager::ShowTimerInterstitial(std::string_view placement) {
    AdmobAdsManager::AdPlacement = std::string(placement);
    // Both paths test review mode and ShowAd themselves, so neither test is needed here.
    if (AdmobFirst)
        ShowAdmobAdOnTimer(placement);
    else
        ShowVideoAdOnTimer(placement);
}

void AdsManager::ShowAdmobAdOnTimer(std::string_view placement) {
    AdmobAdsManager::AdPlacement = std::string(placement);
    if (AdmobAdsManager::Reviewbool || !ShowAd) return;
    AdmobAdsManager* ads = AdmobAdsManager::Instance.Get();
    if (ads && ads->HasInterstitialAvailable()) {
        ads->ShowInterstitial();
        // A new cycle starts here once the ad network's interstitial has been asked to show. The
        // mediation branch leaves the timer and ShowAd as they are in this method.
        StartTimer();
    } else if (MediationInterstitial::Instance) {
        MediationInterstitial::Instance->ShowAd();
    }
}

void AdsManager::ShowVideoAdOnTimer(std::string_view placement) {
    engine::Log::Debug("AdsManager: ShowVideoAdOnTimer {}", placement);
    AdmobAdsManager::AdPlacement = std::string(placement);
    if (AdmobAdsManager::Reviewbool || !ShowAd) return;
    if (MediationInterstitial::Instance)
        MediationInterstitial::Instance->ShowInterstitial(AdmobAdsManager::AdPlacement);
}

// Differs from ShowVideoAdOnTimer in not testing ShowAd, so it asks mediation for an ad wherever
// the timer stands.
void AdsManager::ShowVideoAdOnTimerFixed(std::string_view placement) {
    engine::Log::Debug("AdsManager: ShowVideoAdOnTimerFixed {}", placement);
    AdmobAdsManager::AdPlacement = std::string(placement);
    if (AdmobAdsManager::Reviewbool) return;
    if (MediationInterstitial::Instance)
        MediationInterstitial::Instance->ShowInterstitial(AdmobAdsManager::AdPlacement);
}

void AdsManager::ShowInterstitial(std::string_view placement) {
    AdmobAdsManager::AdPlacement = std::string(placement);
    engine::Log::Debug("AdsManager: ShowInterstitial {}", placement);
    if (AdmobAdsManager::Reviewbool) return;
    if (AdmobFirst)
        ShowAdmobInterstitial(placement);
    else
        ShowMediationInterstitial(placement);
}

// The fallback goes one way: mediation steps in when the ad network has no interstitial ready,
// while ShowMediationInterstitial has no second source.
void AdsManager::ShowAdmobInterstitial(std::string_view placement) {
    AdmobAdsManager::AdPlacement = std::string(placement);
    AdmobAdsManager* ads = AdmobAdsManager::Instance.Get();
    if (AdmobAdsManager::Reviewbool || !ads) return;
    if (ads->HasInterstitialAvailable())
        ads->ShowInterstitial();
    else if (MediationInterstitial::Instance)
        MediationInterstitial::Instance->ShowInterstitial(placement);
}

void AdsManager::ShowMediationInterstitial(std::string_view placement) {
    if (AdmobAdsManager::Reviewbool) return;
    if (MediationInterstitial::Instance)
        MediationInterstitial::Instance->ShowInterstitial(placement);
}

// --- Rewarded video ---

void AdsManager::ShowRewardedVideo(std::string_view placement) {
    engine::Log::Debug("AdsManager: ShowRewardedVideo {}", placement);
    AdmobAdsManager::AdPlacement = std::string(placement);
    // Without the unlock switch a real rewarded video is requested, and mediation wins whenever
    // its component exists. With it, an interstitial stands in and the reward is granted by
    // OnInterstitialClosed.
    if (!UseInterstitialToUnlock) {
        if (MediationRewardedVideo::Instance)
            MediationRewardedVideo::Instance->ShowRewardedVideoButtonClicked();
        else if (AdmobAdsManager::Instance)
            // Without the mediation component the ad network's rewarded video is the
            // only one there is; the player asked for it to continue.
            AdmobAdsManager::Instance->ShowRewardedVideo();
        return;
    }
    // The reward is armed only when the interstitial that stands in opens: armed at the
    // request, one that never showed would turn the close of the next plain
    // interstitial into a reward and a reload of the level.
    if (UseVideoInterstitialToUnlock)
        standInAsked_ = MediationInterstitial::Instance &&
                        MediationInterstitial::Instance->ShowInterstitial("RewardOnInterstitial");
    else
        standInAsked_ = AdmobAdsManager::Instance && AdmobAdsManager::Instance->ShowInterstitial();
    // At this point standInAsked_ says only that a show was accepted. OnFullScreenAdShown turns it
    // into RewardOnInterstitial, and a failed show drops it.
    if (!standInAsked_)
        engine::Log::Debug("AdsManager: no interstitial to stand in for the rewarded video");
}

void AdsManager::OnFullScreenAdShown() {
    SetPanel(true);
    if (!standInAsked_) return;
    // Used up by the first ad that opens, so one request arms at most one reward.
    standInAsked_ = false;
    RewardOnInterstitial = true;
}

void AdsManager::OnInterstitialClosed() {
    SetPanel(false);
    // The interstitial stood in for a rewarded video: the player watched it, so the
    // reward follows once, or the continue it was shown for could never happen.
    if (!RewardOnInterstitial) return;
    // Cleared before the listeners run, so another close raised from one of them cannot grant the
    // reward again.
    RewardOnInterstitial = false;
    if (EventManager::Instance) EventManager::Instance->onRewardedVedio.Invoke();
    if (AdmobAdsManager::Instance) AdmobAdsManager::Instance->OnRewardedVideoCompleted.Invoke();
}

// --- Banners ---

bool AdsManager::MediationBannerInUse() const {
    return AdmobAdsManager::Instance && AdmobAdsManager::Instance->UseMediationBanner;
}

// Takes the first entry on the wanted edge and returns its banner even if that is null; later
// entries on the same edge are not tried. Callers treat null as nothing to show or hide.
AdmobBanner* AdsManager::FirstSlot(bool top) const {
    if (!AdmobAdsManager::Instance) return nullptr;
    for (const MyBanner& b : AdmobAdsManager::Instance->Banners)
        if (IsTop(b.BannerPosition) == top) return b.Banner.Get();
    return nullptr;
}

void AdsManager::ShowBannerTop() {
    // The mediation banner holds one edge, chosen by IsMediationBottomBanner. With it in use at
    // the bottom, this call still shows the top slot and ShowBannerBottom shows the mediation
    // banner.
    if (MediationBannerInUse() && !IsMediationBottomBanner)
        ShowMediationBanner();
    else if (AdmobBanner* slot = FirstSlot(true))
        slot->ShowBanner();
}

void AdsManager::ShowBannerBottom() {
    if (MediationBannerInUse() && IsMediationBottomBanner)
        ShowMediationBanner();
    else if (AdmobBanner* slot = FirstSlot(false))
        slot->ShowBanner();
}

// Each hide takes down what its own show would have put up.
void AdsManager::HideBannerTop() {
    if (MediationBannerInUse() && !IsMediationBottomBanner)
        HideMediationBanner();
    else if (AdmobBanner* slot = FirstSlot(true))
        slot->HideBanner();
}

void AdsManager::HideBannerBottom() {
    if (MediationBannerInUse() && IsMediationBottomBanner)
        HideMediationBanner();
    else if (AdmobBanner* slot = FirstSlot(false))
        slot->HideBanner();
}

void AdsManager::ShowBannerAll() {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.Get();
    if (!ads) return;
    // With network banners on, each edge picks its own source, which may be mediation. With them
    // off, the mediation banner is shown directly, whichever edge it holds.
    if (ads->UseAdmobBanner) {
        ShowBannerTop();
        ShowBannerBottom();
    } else if (MediationBannerInUse() && MediationInitialization::Instance) {
        MediationInitialization::Instance->ShowBanner();
    }
}

void AdsManager::HideBannerAll() {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.Get();
    if (!ads) return;
    // Goes through the whole list, whereas the per-edge methods reach only the first slot of their
    // edge.
    if (ads->UseAdmobBanner)
        for (MyBanner& b : ads->Banners)
            if (b.Banner) b.Banner->HideBanner();
    if (MediationBannerInUse()) HideMediationBanner();
}

void AdsManager::DestroyBannerAll() {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.Get();
    if (!ads) return;
    // These slots can be requested again later, because destroying a slot does not mark it as
    // handed to mediation.
    if (ads->UseAdmobBanner)
        for (MyBanner& b : ads->Banners)
            if (b.Banner) b.Banner->DestoryBanner();
    if (MediationBannerInUse() && MediationInitialization::Instance)
        MediationInitialization::Instance->DestoyBanner();
}

// Relies on the state saved by the latest hide. A showing slot hidden once comes back; hidden
// twice in a row, its LastTimeActive is false and it is skipped.
void AdsManager::ShowLastActiveBanners() {
    if (!AdmobAdsManager::Instance) return;
    for (MyBanner& b : AdmobAdsManager::Instance->Banners)
        if (b.Banner && b.Banner->LastTimeActive) b.Banner->ShowBanner();
}

void AdsManager::ShowBigBannnerAll() {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.Get();
    // hideBigBannerBool blocks showing only; HideBigBannnerAll does not test it, so big banners
    // already up can still be taken down.
    if (!ads || hideBigBannerBool || !ads->UseBigBanner) return;
    for (MyBanner& b : ads->BigBanners)
        if (b.Banner) b.Banner->ShowBanner();
}

void AdsManager::HideBigBannnerAll() {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.Get();
    if (!ads || !ads->UseBigBanner) return;
    for (MyBanner& b : ads->BigBanners)
        if (b.Banner) b.Banner->HideBanner();
}

void AdsManager::ShowMediationBanner() {
    if (MediationBannerInUse() && MediationInitialization::Instance)
        MediationInitialization::Instance->ShowBanner();
}

void AdsManager::HideMediationBanner() {
    // UseMediationBanner is not tested, so a mediation banner already up can be hidden after that
    // switch is turned off.
    if (MediationInitialization::Instance) MediationInitialization::Instance->HideBanner();
}

// --- The app-open ad ---

void AdsManager::OnAppOpenShown() {
    SetPanel(true);
    // Remember what is up, so the close brings back exactly that and nothing the game
    // had hidden.
    shownBeforeAppOpen_.clear();
    bigShownBeforeAppOpen_.clear();
    if (AdmobAdsManager* ads = AdmobAdsManager::Instance.Get()) {
        for (MyBanner& b : ads->Banners)
            if (b.Banner && b.Banner->isShowing) shownBeforeAppOpen_.push_back(b.Banner);
        for (MyBanner& b : ads->BigBanners)
            if (b.Banner && b.Banner->isShowing) bigShownBeforeAppOpen_.push_back(b.Banner);
    }
    mediationShownBeforeAppOpen_ =
        MediationInitialization::Instance && MediationInitialization::Instance->bannerShowing();
    // The hides must follow the recording above: HideBanner sets isShowing to false, so hiding
    // first would leave both lists empty and nothing would return at the close.
    HideBannerAll();
    HideBigBannnerAll();
}

void AdsManager::OnAppOpenClosed() {
    SetPanel(false);
    // A recorded slot may have gone while the ad was up, hence the test. ShowBanner picks the best
    // loaded view again, so a different tier from before may appear.
    for (auto& slot : shownBeforeAppOpen_)
        if (slot) slot->ShowBanner();
    for (auto& slot : bigShownBeforeAppOpen_)
        if (slot) slot->ShowBanner();
    if (mediationShownBeforeAppOpen_ && MediationInitialization::Instance)
        MediationInitialization::Instance->ShowBanner();
    // Emptied after use, so a further close event without a new opening brings no banner back.
    shownBeforeAppOpen_.clear();
    bigShownBeforeAppOpen_.clear();
    mediationShownBeforeAppOpen_ = false;
}
