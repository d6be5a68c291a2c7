/*
 * Runs one banner slot as a waterfall over up to three views. The first request clears the slot
 * and loads the High view; a failed answer moves on to Medium and then to Low, while a successful
 * one marks its tier in loaded_, which the show methods read to pick a view. Works and Guards
 * stand before each creation, so a slot that is switched off or handed over gets no new view.
 * Showing and hiding update isShowing and LastTimeActive and notify the manager's listeners,
 * except for big banners.
 */
#include "game/ads/AdmobBanner.h"

#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "game/ads/AdAnalytics.h"
#include "game/ads/AdmobAdsManager.h"
#include "services/adnetwork/AdNetwork.h"
#include "services/adnetwork/BannerView.h"

namespace {
// Indexed by Tier, so the order must follow the enum's values 0, 1 and 2.
constexpr const char* kBannerTierName[] = {"High", "Medium", "Low"};
}

bool AdmobBanner::Works() const {
    return IsBigBanner() ||
           (AdmobAdsManager::Instance && AdmobAdsManager::Instance->UseAdmobBanner);
}

bool AdmobBanner::Guards() const {
    return !AdmobAdsManager::Reviewbool && IsValidSDK() && !handedToMediation_;
}

services::AdSize AdmobBanner::Size() const {
    switch (BannerType) {
        case ::BannerType::NormalBanner:
            return services::AdSize::Banner();
        case ::BannerType::SmartBanner:
            return services::AdSize::SmartBanner();
        case ::BannerType::MediumRectangle:
            return services::AdSize::MediumRectangle();
        case ::BannerType::AdaptiveBanner:
            break;
    }
    // Adaptive banners end up here. The orientation is read at creation, so a view keeps its size
    // until the slot is requested again.
    return services::AdSize::AnchoredAdaptive(CurrentOrientation());
}

void AdmobBanner::Create(Tier tier, const std::string& unitId) {
    auto& network = engine::Engine::Current().Get<services::AdNetwork>();
    // The slot's tier must be empty here, or the old view would be dropped without Destroy. High
    // and Low requests clear the slot first; Medium creates a view only when none exists.
    views_[tier] = network.CreateBannerView(unitId, Size(), BannerPosition);
    services::BannerView& v = *views_[tier];
    // Each handler first checks that its view is still the slot's: an answer of a view
    // destroyed or replaced meanwhile must not touch the slot.
    auto mine = [this, tier, raw = &v](auto fn) {
        return [this, tier, raw, fn](auto&&... args) {
            if (views_[tier].get() == raw) fn(args...);
        };
    };
    v.OnBannerAdLoaded.AddListener(this, mine([this, tier] { HandleOnAdLoaded(tier); }));
    v.OnBannerAdLoadFailed.AddListener(
        this, mine([this, tier](const services::AdError& e) { HandleOnAdFailedToLoad(tier, e); }));
    v.OnAdFullScreenContentOpened.AddListener(this, mine([this] { HandleOnAdOpened(); }));
    if (tier == Low) v.OnAdClicked.AddListener(this, mine([this] { HandleOnAdOpened(); }));
    v.OnAdFullScreenContentClosed.AddListener(this, mine([this] { HandleOnAdClosed(); }));
    v.OnAdPaid.AddListener(this, mine([this, unitId](const services::AdValue& value) {
                               HandlePaidEvent(value, unitId);
                           }));
}

void AdmobBanner::Load(Tier tier) {
    services::AdRequest request;
    if (AdmobAdsManager::Instance && AdmobAdsManager::Instance->FamilyAds)
        request.Extra("npa", "1");
    if (tier != Low) request.Extra("collapsible", "bottom");
    // Dereferenced without a test, so Create must have filled this tier first.
    views_[tier]->LoadAd(request);
}

void AdmobBanner::RequestHighBanner() {
    if (!Works()) return;
    // Guards is not tested on this path because RequestLowBanner tests it itself.
    if (!Use3Ids) {
        RequestLowBanner();
        return;
    }
    if (!Guards()) return;
    DestoryBanner();
    Create(High, BannerIdHigh);
    Load(High);
}

void AdmobBanner::RequestBannerMedium() {
    if (!Guards() || !Works()) return;
    // An existing view is loaded again instead of replaced, which also avoids adding a second set
    // of handlers to it.
    if (!views_[Medium]) Create(Medium, BannerIdMedium);
    Load(Medium);
}

void AdmobBanner::RequestLowBanner() {
    if (!Guards() || !Works()) return;
    // Clears the High and Medium views left by their failed loads before the last tier is tried.
    DestoryBanner();
    Create(Low, BannerId);
    Load(Low);
}

void AdmobBanner::HandleOnAdLoaded(Tier tier) {
    engine::Log::Debug("{} banner loaded", kBannerTierName[tier]);
    loaded_[tier] = true;
    // Takes down whatever tier is up before the new one is considered. A big banner goes no
    // further and waits hidden for an explicit show.
    HideBanner();
    if (IsBigBanner() || AdmobAdsManager::Reviewbool) return;
    if (!ShowBannerOnLoad) {
        // The first load of a slot stays hidden; every later one shows.
        ShowBannerOnLoad = true;
        return;
    }
    AdmobAdsManager* manager = AdmobAdsManager::Instance.Get();
    if (views_[tier]) {
        views_[tier]->Show();
        if (manager) manager->OnBannerShow.Invoke();
        isShowing = true;
    }
    if (manager) manager->OnBannerLoaded.Invoke(BannerPosition);
}

void AdmobBanner::HandleOnAdFailedToLoad(Tier tier, const services::AdError& error) {
    engine::Log::Debug("{} banner failed to load: {}", kBannerTierName[tier], error.message);
    loaded_[tier] = false;
    // The tier does not change between these tests, so one failure starts at most one request. A
    // failed Low load ends the waterfall until the next request.
    if (tier == High) RequestBannerMedium();
    if (tier == Medium) RequestLowBanner();
}

void AdmobBanner::HandleOnAdOpened() {
    engine::Log::Debug("Banner opened");
}

void AdmobBanner::HandleOnAdClosed() {
    engine::Log::Debug("Banner closed");
}

services::BannerView* AdmobBanner::Best() {
    // With Use3Ids the search runs 0, 1, 2 and stops at the first loaded view; without it the
    // search starts at 2 and looks at Low alone.
    for (int t = Use3Ids ? High : Low; t <= Low; ++t)
        if (loaded_[t] && views_[t]) return views_[t].get();
    return nullptr;
}

void AdmobBanner::ShowBanner() {
    if (!Works() || !IsValidSDK() || AdmobAdsManager::Reviewbool) return;
    // Hiding all tiers first keeps two views from being up together. Listeners therefore get
    // OnBannerHide even when no view is ready to show afterwards.
    if (!IsBigBanner()) HideBanner();
    services::BannerView* view = Best();
    if (!view) return;
    view->Show();
    if (!IsBigBanner() && AdmobAdsManager::Instance)
        AdmobAdsManager::Instance->OnBannerShow.Invoke();
    isShowing = true;
}

void AdmobBanner::ShowBanner(services::AdPosition position) {
    if (!IsValidSDK() || !Works() || AdmobAdsManager::Reviewbool) return;
    if (!IsBigBanner()) HideBanner();
    AdmobAdsManager* manager = AdmobAdsManager::Instance.Get();
    if (services::BannerView* view = Best()) {
        view->SetPosition(position);
        view->Show();
        if (!IsBigBanner() && manager) manager->OnBannerShow.Invoke();
        isShowing = true;
    }
    // Kept even when no view was ready, so the next view created for this slot starts at the new
    // position.
    BannerPosition = position;
    if (!IsBigBanner() && manager) manager->OnBannerLoaded.Invoke(position);
}

void AdmobBanner::HideBanner() {
    if (!Works()) return;
    for (int t = Low; t >= High; --t)
        if (views_[t]) views_[t]->Hide();
    if (!IsBigBanner() && AdmobAdsManager::Instance)
        AdmobAdsManager::Instance->OnBannerHide.Invoke();
    // Each hide overwrites this: after one hide of a showing slot it is true, after a second hide
    // in a row it is false.
    LastTimeActive = isShowing;
    isShowing = false;
}

void AdmobBanner::DestoryBanner() {
    if (!Works()) return;
    for (int t = High; t <= Low; ++t) {
        if (views_[t]) views_[t]->Destroy();
        views_[t].reset();
        loaded_[t] = false;
    }
    if (!IsBigBanner() && AdmobAdsManager::Instance)
        AdmobAdsManager::Instance->OnBannerHide.Invoke();
}

void AdmobBanner::HandToMediation() {
    // Set outside DestoryBanner because that method returns early when the slot is switched off,
    // and the mark must hold regardless.
    handedToMediation_ = true;
    DestoryBanner();
}

void AdmobBanner::HandlePaidEvent(const services::AdValue& value, const std::string& unitId) {
    engine::Log::Debug("Received paid event.");
    const double units = AdAnalytics::PaidValue(value);
    const bool paidEvents = AdmobAdsManager::Instance && AdmobAdsManager::Instance->UsePaidEvent;
    if (paidEvents && AdAnalytics::EventsStarted())
        AdAnalytics::AdImpression(IsBigBanner() ? "Admob_MediumRectangle" : "Admob_Banner", units,
                                  value.currencyCode);
    AdAnalytics::Revenue(units, value.currencyCode, RevenueAdType::Banner, "Admob_Native", unitId);
}
