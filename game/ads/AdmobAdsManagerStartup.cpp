// AdmobAdsManager, part two: consent, the start of the ad network and the app-open ad.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/util/Log.h"
#include "game/ads/AdAnalytics.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobBanner.h"
#include "game/ads/MediationInitialization.h"
#include "game/menu/MainMenu.h"
#include "services/adnetwork/AdNetwork.h"
#include "services/adnetwork/FullScreenAd.h"
#include "services/adnetwork/UserConsent.h"

namespace {
services::UserConsent& Consent() {
    return engine::Engine::Current().Get<services::UserConsent>();
}
// The app-open ad's life is measured on the run's monotonic clock: a change of the
// wall clock (daylight saving, a manual change) must not stretch or cut it.
double Now() {
    return engine::Time::realtimeSinceStartup();
}
}  // namespace

void AdmobAdsManager::Start() {
    // A second copy removes itself at the end of its first frame; it must not run the
    // start-up flow meanwhile.
    if (Instance != this) return;
    deviceCheck = UseDeviceCheck;
    AdAnalytics::Send({AdAnalyticsCall::Service::Game, "initialize", {}});
    AdAnalytics::Send(
        {AdAnalyticsCall::Service::Game, std::string(AdAnalytics::kSubscribeImpressions), {}});
    Consent().RequestConsentInfoUpdate(
        [self = engine::Ref<AdmobAdsManager>(this)](std::optional<services::FormError> error) {
            if (self) self->OnConsentInfoUpdated(std::move(error));
        });
}

void AdmobAdsManager::OnConsentInfoUpdated(std::optional<services::FormError> error) {
    if (error) {
        engine::Log::Debug("Consent information could not be updated: {}", error->message);
        return;
    }
    services::UserConsent& consent = Consent();
    if (consent.IsConsentFormAvailable()) {
        LoadForm();
        return;
    }
    RunConsentFlowStep(false);
}

void AdmobAdsManager::RunConsentFlowStep(bool afterLoad) {
    const services::ConsentStatus status = Consent().GetConsentStatus();
    if (afterLoad && status == services::ConsentStatus::Required) {
        _consentForm->Show([self = engine::Ref<AdmobAdsManager>(this)](auto error) {
            if (self) self->OnShowForm(std::move(error));
        });
        return;
    }
    if (status == services::ConsentStatus::NotRequired ||
        status == services::ConsentStatus::Obtained)
        Invoke("IntializeAdmob", 2.0f, [this] { IntializeAdmob(); });
}

void AdmobAdsManager::LoadForm() {
    Consent().LoadConsentForm([self = engine::Ref<AdmobAdsManager>(this)](auto form, auto error) {
        if (self) self->OnLoadConsentForm(std::move(form), std::move(error));
    });
}

void AdmobAdsManager::OnLoadConsentForm(std::shared_ptr<services::ConsentForm> form,
                                        std::optional<services::FormError> error) {
    if (error || !form) {
        engine::Log::Debug("Consent form could not be loaded: {}",
                           error ? error->message : "no form");
        return;
    }
    _consentForm = std::move(form);
    RunConsentFlowStep(true);
}

void AdmobAdsManager::OnShowForm(std::optional<services::FormError> error) {
    if (error) {
        engine::Log::Error("Consent form could not be shown: {}", error->message);
        return;
    }
    // The status has changed with the player's choice; the reload reads it afresh.
    LoadForm();
}

void AdmobAdsManager::IntializeAdmob() {
    if (!IsValidSDK()) return;
    services::AdNetwork& network = Network();
    network.SetAppPauseOnBackground(true);
    network.Initialize([self = engine::Ref<AdmobAdsManager>(this)] {
        if (self) self->OnSdkStarted();
    });
}

void AdmobAdsManager::OnSdkStarted() {
    initialised_ = true;
    LoadOpenApp();
    if (UseBigBanner) Invoke("LoadBigBanner", 3.0f, [this] { LoadBigBanner(); });
    RequestInterstitialHigh();
    Invoke("RequestRewardedVideoHigh", 5.0f, [this] { RequestRewardedVideoHigh(); });
    if (MediationInitialization::Instance) MediationInitialization::Instance->InitializeMedaition();
}

// --- App-open ad ---

void AdmobAdsManager::LoadOpenApp() {
    if (Reviewbool || !UseAppOpen) return;
    Network().LoadAppOpen(AppOpenId, CurrentOrientation(), services::AdRequest{},
                          [self = engine::Ref<AdmobAdsManager>(this)](AdPtr ad, auto error) {
                              if (self) self->OnAppOpenLoaded(std::move(ad), std::move(error));
                          });
}

void AdmobAdsManager::RequestAllBanners() {
    if (!UseAdmobBanner) return;
    for (MyBanner& b : Banners)
        if (b.Banner) b.Banner->RequestHighBanner();
}

void AdmobAdsManager::RequestUnloadedBanners() {
    if (!UseAdmobBanner) return;
    for (MyBanner& b : Banners)
        if (b.Banner && !b.Banner->view(0) && !b.Banner->view(1) && !b.Banner->view(2))
            b.Banner->RequestHighBanner();
}

void AdmobAdsManager::OnAppOpenLoaded(AdPtr ad, std::optional<services::AdError> error) {
    if (error || !ad) {
        engine::Log::Debug("App-open ad failed to load: {}",
                           error ? error->message : "neither an ad nor an error");
        MainMenu::showad = true;
        RequestAllBanners();
        return;
    }
    engine::Log::Debug("App-open ad loaded: {}", ad->GetResponseInfo());
    // One on screen stays until its close: destroyed, it would leave the waiting panel up
    // and the hidden banners hidden for good.
    Dispose(appopenad);
    appopenad = ad;
    expiretime = Now() + TIMEOUT;
    isShowingAd = false;
    // Once per ad: a second show of the same ad must not add a second set of handlers.
    ad->OnAdFullScreenContentClosed.AddListener(this,
                                                [this] { HandleAdDidDismissFullScreenContent(); });
    ad->OnAdFullScreenContentOpened.AddListener(this,
                                                [this] { HandleAdDidPresentFullScreenContent(); });
    ad->OnAdFullScreenContentFailed.AddListener(
        this, [this](const services::AdError& e) { HandleAdFailedToPresentFullScreenContent(e); });
    ad->OnAdImpressionRecorded.AddListener(this, [this] { HandleAdDidRecordImpression(); });
    ad->OnAdPaid.AddListener(this, [this](const services::AdValue& v) { HandlePaidEvent(v); });
    if (!firstAppopen) {
        MainMenu::showad = false;
        firstAppopen = true;
        ShowAppOpenAdIfAvailable();
    }
}

bool AdmobAdsManager::IsAppOpenAdTimedOut() const {
    return appopenad && appopenad->CanShowAd() && Now() < expiretime;
}

void AdmobAdsManager::ShowAppOpenAdIfAvailable() {
    if (Reviewbool || blockAppOpen || !UseAppOpen || !appopenad || isShowingAd) return;
    if (!IsAppOpenAdTimedOut()) {
        if (!appopenad->CanShowAd()) return;
        // Expired: a stored ad past its life is worth nothing; fetch a fresh one so the
        // next return to the game has one.
        engine::Log::Debug("App-open ad expired; loading a new one");
        appopenad->Destroy();
        appopenad.reset();
        LoadOpenApp();
        return;
    }
    // Marked at once: a second request in the same frame (a resume right after the
    // cold-start show) must not show it again.
    isShowingAd = true;
    appopenad->Show();
}

void AdmobAdsManager::OnApplicationPause(bool paused) {
    if (paused || blockAppOpen) return;
    ShowAppOpenAdIfAvailable();
}

void AdmobAdsManager::HandleAdDidPresentFullScreenContent() {
    engine::Log::Debug("App-open ad shown");
    isShowingAd = true;
    OnAppOpenShow.Invoke();
}

void AdmobAdsManager::HandleAdDidDismissFullScreenContent() {
    engine::Log::Debug("App-open ad closed");
    // Only slots that never loaded are requested: a reload would show again what the
    // game had hidden. The orchestrator brings back what showed before the ad.
    RequestUnloadedBanners();
    if (appopenad) appopenad->Destroy();
    appopenad.reset();
    isShowingAd = false;
    LoadOpenApp();
    Invoke("unblockAppOpen", 1.0f, [this] { unblockAppOpen(); });
    OnAppOpenHide.Invoke();
}

void AdmobAdsManager::HandleAdFailedToPresentFullScreenContent(const services::AdError& error) {
    MainMenu::showad = true;
    RequestAllBanners();
    engine::Log::Debug("Failed to present the ad (reason: {0})", error.message);
    if (appopenad) appopenad->Destroy();
    appopenad.reset();
    isShowingAd = false;
}

void AdmobAdsManager::HandleAdDidRecordImpression() {
    engine::Log::Debug("App-open ad recorded an impression");
}
