/*
 * Starts the mediation SDK and manages its banner. InitializeMedaition subscribes the banner
 * handlers, passes the consent flag, calls Init, then loads the banner and lets
 * MediationInterstitial set itself up. ShowBanner, HideBanner and DestoyBanner act only while the
 * mediation banner is switched on, and they keep isShowing in step. SDK banner events change the
 * same flag, and BannerAdLoadedEvent reads it to decide whether a fresh load goes on screen.
 */
#include "game/ads/MediationInitialization.h"

#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobBase.h"
#include "game/ads/MediationInterstitial.h"
#include "services/adnetwork/UserConsent.h"
#include "services/mediation/MediationNetwork.h"

services::MediationNetwork& MediationInitialization::Sdk() {
    return engine::Engine::Current().Get<services::MediationNetwork>();
}

// Without an ad manager the answer is false, which turns showing, hiding and destroying the banner
// into no-ops.
bool MediationInitialization::UseMediationBanner() {
    return AdmobAdsManager::Instance && AdmobAdsManager::Instance->UseMediationBanner;
}

// The family-ads switch is tested first and overrides whatever the consent service holds. A
// missing service counts as no consent.
bool MediationInitialization::ConsentGiven() {
    if (AdmobAdsManager::Instance && AdmobAdsManager::Instance->FamilyAds) return false;
    const auto* consent = engine::Engine::Current().Find<services::UserConsent>();
    if (!consent) return false;
    switch (consent->GetConsentStatus()) {
        case services::ConsentStatus::NotRequired:
            return true;
        // An empty answer counts as consent: no stored choice gives true, a stored false gives
        // false.
        case services::ConsentStatus::Obtained:
            // A decision is on record; a player who declined gave none.
            return consent->personalisedAdsAccepted().value_or(true);
        case services::ConsentStatus::Required:
        case services::ConsentStatus::Unknown:
            return false;
    }
    // Reached only by a status that none of the cases names; it counts as no consent.
    return false;
}

void MediationInitialization::Start() {
    Sdk().SetPauseGameWhileShowing(true);
}

void MediationInitialization::OnApplicationPause(bool paused) {
    if (!AdmobBase::IsValidSDK()) return;
    engine::Log::Debug("Mediation: the app is {}", paused ? "paused" : "resumed");
    Sdk().OnApplicationPause(paused);
}

void MediationInitialization::InitializeMedaition() {
    // A call turned away here leaves started_ false, so a later call can still start the SDK.
    if (!AdmobBase::IsValidSDK() || AdmobAdsManager::Reviewbool) return;
    // The SDK starts once per run; a second start would subscribe every handler twice.
    if (started_) return;
    started_ = true;
    services::MediationNetwork& sdk = Sdk();
    sdk.ValidateIntegration();
    // The handlers go in before Init and LoadBanner, so an early banner event already finds them.
    sdk.OnBannerLoaded.AddListener(this, [this](const auto& i) { BannerAdLoadedEvent(i); });
    sdk.OnBannerLoadFailed.AddListener(this, [this](const auto& e) { BannerAdLoadFailedEvent(e); });
    sdk.OnBannerClicked.AddListener(this, [this](const auto& i) { BannerAdClickedEvent(i); });
    sdk.OnBannerScreenPresented.AddListener(
        this, [this](const auto& i) { BannerAdScreenPresentedEvent(i); });
    sdk.OnBannerScreenDismissed.AddListener(
        this, [this](const auto& i) { BannerAdScreenDismissedEvent(i); });
    sdk.OnBannerLeftApplication.AddListener(
        this, [this](const auto& i) { BannerAdLeftApplicationEvent(i); });
    // The SDK must know the consent before Init starts it.
    sdk.SetConsent(ConsentGiven());
    sdk.Init(appKey);
    if (UseMediationBanner()) LoadBanner();
    if (MediationInterstitial::Instance)
        MediationInterstitial::Instance->SetInterstitialEvents();
    else
        engine::Log::Warn("Mediation: no MediationInterstitial; its interstitials stay unused");
}

// --- Banner ---

void MediationInitialization::LoadBanner() {
    if (AdmobAdsManager::Reviewbool || !AdmobBase::IsValidSDK()) return;
    services::MediationBannerSize size = services::MediationBannerSize::Standard();
    size.SetAdaptive(true);
    Sdk().LoadBanner(size, position);
}

void MediationInitialization::ShowBanner() {
    if (!AdmobBase::IsValidSDK() || !UseMediationBanner() || AdmobAdsManager::Reviewbool) return;
    Sdk().DisplayBanner();
    // The flag outlives this call: when a later load arrives, BannerAdLoadedEvent sees it and
    // displays the banner again.
    isShowing = true;
}

void MediationInitialization::HideBanner() {
    if (!UseMediationBanner() || !AdmobBase::IsValidSDK()) return;
    Sdk().HideBanner();
    isShowing = false;
}

void MediationInitialization::DestoyBanner() {
    if (!AdmobBase::IsValidSDK() || !UseMediationBanner()) return;
    Sdk().DestroyBanner();
    isShowing = false;
}

void MediationInitialization::BannerAdLoadedEvent(const services::MediationAdInfo& info) {
    engine::Log::Debug("Mediation banner loaded ({}, {})", info.adNetwork, info.instanceName);
    // On load 1 the flag is false, so the banner is hidden and the handler returns. From load 2
    // on, the banner is displayed only if isShowing is true.
    if (!ShowBannerOnStart) {
        // The first banner of the run waits hidden until the orchestrator asks for it.
        ShowBannerOnStart = true;
        HideBanner();
        return;
    }
    if (isShowing) ShowBanner();
}

void MediationInitialization::BannerAdLoadFailedEvent(const services::MediationError& error) {
    // With the flag cleared, a later successful load stays off screen until ShowBanner or a
    // presented event sets it again.
    isShowing = false;
    engine::Log::Debug("Mediation banner failed to load: {} {}", error.code, error.description);
}

void MediationInitialization::BannerAdClickedEvent(const services::MediationAdInfo&) {
    engine::Log::Debug("Mediation banner clicked");
}

void MediationInitialization::BannerAdScreenPresentedEvent(const services::MediationAdInfo&) {
    isShowing = true;
}

void MediationInitialization::BannerAdScreenDismissedEvent(const services::MediationAdInfo&) {
    isShowing = false;
}

void MediationInitialization::BannerAdLeftApplicationEvent(const services::MediationAdInfo&) {
    isShowing = false;
}
