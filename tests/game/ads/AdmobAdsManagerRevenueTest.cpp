/*
 * Checks what the ad manager reports to analytics when an ad earns money, for interstitial,
 * rewarded, app-open and banner ads. Each test loads and shows an ad against the simulated
 * network, then looks up the recorded calls by event name and reads their parameters. The recorded
 * calls pile up in the fixture's list, so a test that runs several rounds clears it between them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobBanner.h"
#include "support/AdsFixture.h"

namespace {

using Service = AdAnalyticsCall::Service;

class RevenueTest : public adstest::AdsTest {
protected:
    // A missing parameter reads as empty text, while one of another type makes std::get throw and
    // fails the test.
    std::string Text(const AdAnalyticsCall& c, const char* key) {
        const auto* v = c.Param(key);
        return v ? std::get<std::string>(*v) : "";
    }
    // Returns -1 for a missing parameter, which no expected amount or ad type here equals. The
    // value must be stored as a double, even for ad_type.
    double Number(const AdAnalyticsCall& c, const char* key) {
        const auto* v = c.Param(key);
        return v ? std::get<double>(*v) : -1.0;
    }
    // Loads the tiers that fill and shows the best one until it closes.
    void WatchInterstitial(AdmobAdsManager& m) {
        m.RequestInterstitialHigh();
        // Four frames leave time for a tier to fail and the next one to load before the show.
        Frames(4);
        m.ShowInterstitial();
        Seconds(1.1);
        CloseAd();
        Frames(2);
    }
};

TEST_F(RevenueTest, PaidEventKeepsItsCurrencyAndTheTierThatEarnedIt) {
    // High has no fill, so the waterfall falls to Medium and the report must name "im".
    Unit("ih", {{"fill", 0}});
    // The network pays in millionths: 2500000 micros become the 2.5 expected below.
    Unit("im", {{"paidMicros", 2500000}, {"currency", "EUR"}});
    AdmobAdsManager& m = MakeManager();
    WatchInterstitial(m);
    const AdAnalyticsCall* impression = Find("ad_impression");
    ASSERT_NE(impression, nullptr);
    EXPECT_EQ(Text(*impression, "ad_format"), "Admob_Interstitial");
    EXPECT_DOUBLE_EQ(Number(*impression, "value"), 2.5);
    EXPECT_EQ(Text(*impression, "currency"), "EUR");
    const AdAnalyticsCall* revenue = Find("ad_revenue");
    ASSERT_NE(revenue, nullptr);
    EXPECT_DOUBLE_EQ(Number(*revenue, "amount"), 2.5);
    EXPECT_EQ(Text(*revenue, "currency"), "EUR");
    EXPECT_EQ(Text(*revenue, "ad_unit_id"), "im");
    EXPECT_EQ(Number(*revenue, "ad_type"), double(RevenueAdType::Interstitial));
    EXPECT_EQ(Find("paid_ad_impression"), nullptr) << "never on this platform";
}

TEST_F(RevenueTest, InterstitialCountsOnlyWithPaidEventsOn) {
    for (const bool on : {true, false}) {
        sent.clear();
        AdmobAdsManager& m = MakeManager();
        m.UsePaidEvent = on;
        WatchInterstitial(m);
        // A second full watch shows that the event name carries a running number: Interstitial_1,
        // then Interstitial_2.
        WatchInterstitial(m);
        const std::vector<std::string> names = Names(Service::Events);
        const bool first = std::count(names.begin(), names.end(), "Interstitial_1") == 1;
        const bool second = std::count(names.begin(), names.end(), "Interstitial_2") == 1;
        EXPECT_EQ(first, on) << "Interstitial_1";
        EXPECT_EQ(second, on) << "Interstitial_2";
        EXPECT_EQ(Find("ad_revenue") != nullptr, on);
        // The old manager goes before the next round makes its own, so two never answer together.
        engine::Destroy(m.gameObject());
        Frames(1);
    }
}

TEST_F(RevenueTest, RewardedReportsEvenWithPaidEventsOff) {
    AdmobAdsManager& m = MakeManager();
    m.UsePaidEvent = false;
    m.RequestRewardedVideoHigh();
    Frames(2);
    m.ShowRewardedVideo();
    Frames(2);
    // The switch silences ad_impression for rewarded ads, but ad_revenue and the numbered event
    // still go out.
    EXPECT_EQ(Find("ad_impression"), nullptr);
    EXPECT_NE(Find("RewardedVideo_1"), nullptr);
    const AdAnalyticsCall* revenue = Find("ad_revenue");
    ASSERT_NE(revenue, nullptr);
    EXPECT_EQ(Text(*revenue, "ad_unit_id"), "rh");
}

TEST_F(RevenueTest, AppOpenAndBannerReports) {
    // Marks the cold-start show as already done, so the ad waits for the explicit call below.
    AdmobAdsManager::firstAppopen = true;
    AdmobAdsManager& m = MakeManager();
    m.UseAppOpen = true;
    m.UseAdmobBanner = true;
    m.LoadOpenApp();
    Frames(2);
    m.ShowAppOpenAdIfAvailable();
    Frames(2);
    const AdAnalyticsCall* revenue = Find("ad_revenue");
    ASSERT_NE(revenue, nullptr);
    EXPECT_EQ(Text(*revenue, "ad_unit_id"), "ao");
    EXPECT_EQ(Number(*revenue, "ad_type"), double(RevenueAdType::Other));
    EXPECT_NE(Find("AppOpen_" + scene().name()), nullptr);

    // Without this, Find could return the app-open report in place of the banner's.
    sent.clear();
    auto& slot = scene().Create("slot").AddComponent<AdmobBanner>();
    slot.ShowBannerOnLoad = true;
    slot.BannerIdHigh = "bh";
    slot.RequestHighBanner();
    Frames(3);
    revenue = Find("ad_revenue");
    ASSERT_NE(revenue, nullptr);
    EXPECT_EQ(Text(*revenue, "ad_unit_id"), "bh");
    EXPECT_EQ(Number(*revenue, "ad_type"), double(RevenueAdType::Banner));
}

}  // namespace
