// The ad network stand-ins of AdNetworkFixture with the analytics services started,
// the ad-network manager's class-wide state reset, a manager built as a scene would,
// and a record of every report the ad layer sends.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/ads/AdAnalytics.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/analytics/FirebaseInitialize.h"
#include "game/menu/MainMenu.h"
#include "services/analytics/LocalEventAnalytics.h"
#include "services/analytics/LocalGameplayAnalytics.h"
#include "services/analytics/LocalRevenueAnalytics.h"
#include "tests/support/AdNetworkFixture.h"

namespace adstest {

class AdsTest : public AdNetworkFixture {
protected:
    AdsTest() {
        AdmobAdsManager::blockAppOpen = false;
        AdmobAdsManager::deviceCheck = false;
        AdmobAdsManager::AdPlacement.clear();
        AdmobAdsManager::Reviewbool = false;
        AdmobAdsManager::firstAppopen = false;
        MainMenu::showad = false;
        AdAnalytics::Sent.AddListener(listener,
                                      [this](const AdAnalyticsCall& c) { sent.push_back(c); });
        // The analytics services, started, so the reports reach them as in the game. The
        // start-up check answers from another thread: wait for it in wall time.
        engine::GameObject& analytics = scene().Create("Analytics");
        analytics.AddComponent<services::LocalEventAnalytics>().checkSeconds = 0.0f;
        analytics.AddComponent<services::LocalRevenueAnalytics>();
        analytics.AddComponent<services::LocalGameplayAnalytics>();
        analytics.AddComponent<FirebaseInitialize>();
        for (int i = 0; i < 2000 && !FirebaseInitialize::instance->firebaseInitialized; ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(FirebaseInitialize::instance->firebaseInitialized);
        sent.clear();
    }

    // A manager with unit ids "ih", "im", "il", "rh", "rm", "rl" and "ao", every kind on.
    AdmobAdsManager& MakeManager(bool start = false) {
        engine::GameObject& go = scene().Create("AdmobAdsManager");
        go.SetActive(false);
        auto& m = go.AddComponent<AdmobAdsManager>();
        m.InterstitialHighId = "ih";
        m.InterstitialMediumId = "im";
        m.InterstitialLowId = "il";
        m.RewardedAdIDHigh = "rh";
        m.RewardedAdIDMedium = "rm";
        m.RewardedAdIDLow = "rl";
        m.AppOpenId = "ao";
        m.UseRewardedVideo = true;
        m.UsePaidEvent = true;
        if (!start) {
            // The test drives the waterfalls itself: the SDK counts as started and the
            // manager's own consent flow stops at its first step.
            network().Initialize(nullptr);
            eng.config().Set("consent.updateError", "held by the test");
            Frames(1);
        }
        go.SetActive(true);
        if (!start) {
            Frames(2);
            eng.config().Set("consent.updateError", "");
        }
        return m;
    }

    std::vector<std::string> Names(AdAnalyticsCall::Service service) const {
        std::vector<std::string> out;
        for (const auto& c : sent)
            if (c.service == service) out.push_back(c.name);
        return out;
    }
    const AdAnalyticsCall* Find(std::string_view name) const {
        for (const auto& c : sent)
            if (c.name == name) return &c;
        return nullptr;
    }

    std::vector<AdAnalyticsCall> sent;
};

}  // namespace adstest
