// AdmobAdsManager, part three: the paid events of its full-screen ads and its banner
// list entry points.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/util/Log.h"
#include "game/ads/AdAnalytics.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobBanner.h"

namespace {

// The scene is read when the paid event arrives, so the custom event names the scene active at
// that moment and not the one in which the ad was requested.
std::string ActiveSceneName() {
    return engine::Engine::Current().scenes().activeScene().name();
}

}  // namespace

void AdmobAdsManager::HandlePaidEvent(const services::AdValue& value) {
    engine::Log::Debug("Received paid event.");
    const double units = AdAnalytics::PaidValue(value);
    // The impression needs both UsePaidEvent and started analytics, while the custom event and the
    // revenue below are sent either way.
    if (UsePaidEvent && AdAnalytics::EventsStarted())
        AdAnalytics::AdImpression("Admob_AppOpen", units, value.currencyCode);
    AdAnalytics::CustomAdEvent("AppOpen", ActiveSceneName());
    AdAnalytics::Revenue(units, value.currencyCode, RevenueAdType::Other, "Admob_Native",
                         AppOpenId);
}

void AdmobAdsManager::HandleInterstitialPaidEvent(const services::AdValue& value,
                                                  const std::string& unitId) {
    engine::Log::Debug("Received paid event.");
    const double units = AdAnalytics::PaidValue(value);
    // This switch gates the rest of the handler: when it is off, the impression, the counter, the
    // numbered event and the revenue are all skipped.
    if (!UsePaidEvent) return;
    if (AdAnalytics::EventsStarted())
        AdAnalytics::AdImpression("Admob_Interstitial", units, value.currencyCode);
    // Counted before the name is built, so a stored count of 4 becomes 5 and sends
    // "Interstitial_5".
    ++interstitialCount;
    AdAnalytics::Event("Interstitial_" + std::to_string(interstitialCount));
    AdAnalytics::Revenue(units, value.currencyCode, RevenueAdType::Interstitial, "Admob_Native",
                         unitId);
}

void AdmobAdsManager::HandleRewardedPaidEvent(const services::AdValue& value,
                                              const std::string& unitId) {
    engine::Log::Debug("Received paid event.");
    const double units = AdAnalytics::PaidValue(value);
    if (UsePaidEvent && AdAnalytics::EventsStarted())
        AdAnalytics::AdImpression("Admob_RewardedVideo", units, value.currencyCode);
    // Rewarded videos have their own counter, which advances even when UsePaidEvent is off.
    ++rewardedvideoCount;
    AdAnalytics::Event("RewardedVideo_" + std::to_string(rewardedvideoCount));
    AdAnalytics::Revenue(units, value.currencyCode, RevenueAdType::Rewarded, "Admob_Native",
                         unitId);
}

// --- Banner lists ---

namespace {
// Entries without a banner are skipped, so the callbacks can take a reference and need no null
// test.
template <class Fn>
void Each(std::vector<MyBanner>& list, Fn fn) {
    for (MyBanner& b : list)
        if (b.Banner) fn(*b.Banner);
}
}  // namespace

void AdmobAdsManager::LoadBanner() {
    Each(Banners, [](AdmobBanner& b) { b.RequestHighBanner(); });
}
void AdmobAdsManager::ShowBanner() {
    Each(Banners, [](AdmobBanner& b) { b.ShowBanner(); });
}
void AdmobAdsManager::HideBanner() {
    Each(Banners, [](AdmobBanner& b) { b.HideBanner(); });
}
// Medium-rectangle slots pass their own gate even with UseAdmobBanner off, so this list can load
// while the ordinary banners are disabled.
void AdmobAdsManager::LoadBigBanner() {
    Each(BigBanners, [](AdmobBanner& b) { b.RequestHighBanner(); });
}
void AdmobAdsManager::ShowBigBanner() {
    Each(BigBanners, [](AdmobBanner& b) { b.ShowBanner(); });
}
void AdmobAdsManager::HideBigBanner() {
    Each(BigBanners, [](AdmobBanner& b) { b.HideBanner(); });
}

void AdmobAdsManager::DestoryBannerTop() {
    // With network banners off the slots are left unmarked. Past this test the hand-over is
    // permanent: the slot refuses every later request.
    if (!Instance || !Instance->UseAdmobBanner) return;
    for (MyBanner& b : Banners)
        if (b.BannerPosition == BannerPos::Top && b.Banner) b.Banner->HandToMediation();
}

void AdmobAdsManager::DestoryBannerBottom() {
    if (!Instance || !Instance->UseAdmobBanner) return;
    for (MyBanner& b : Banners)
        if (b.BannerPosition == BannerPos::Bottom && b.Banner) b.Banner->HandToMediation();
}
