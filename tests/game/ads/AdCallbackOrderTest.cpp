// Drives the ad-network stand-in with random sequences of loads, shows, failures, closes
// and scene changes through the orchestrator, and checks the ad layer's promises after
// every step.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/Time.h"
#include "game/ads/AdmobBanner.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MediationInterstitial.h"
#include "game/ads/MediationRewardedVideo.h"
#include "game/core/EventManager.h"
#include "game/level/UIEvents.h"
#include "support/AdsFixture.h"

namespace {

constexpr int kSequences = 60;
constexpr int kSteps = 40;

class AdCallbackOrderTest : public adstest::AdsTest, public ::testing::WithParamInterface<int> {
protected:
    AdCallbackOrderTest() : rng(static_cast<unsigned>(GetParam()) * 7919u + 1u) {
        AdsManager::UseInterstitialToUnlock = false;
        AdsManager::UseVideoInterstitialToUnlock = false;
    }
    ~AdCallbackOrderTest() override {
        AdsManager::UseInterstitialToUnlock = false;
        AdsManager::UseVideoInterstitialToUnlock = false;
        engine::Time::SetTimeScale(1.0f);
    }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    void RandomUnits() {
        for (const char* id : {"ih", "im", "il", "rh", "rm", "rl", "ao", "b"})
            Unit(id, {{"fill", Pick(3) ? 1.0 : 0.0}, {"showFails", Pick(5) == 0}});
    }
    void Check(int step) {
        SCOPED_TRACE(::testing::Message() << "seed " << GetParam() << " step " << step);
        const bool open = overlay().showingAd();
        if (!open) {
            EXPECT_FALSE(panel->activeSelf()) << "the waiting panel stays up with no ad";
            if (!UIEvents::IsPaused()) {
                EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
            }
            if (sinceClose > 1.1) {
                EXPECT_FALSE(AdmobAdsManager::blockAppOpen);
            }
        }
        if (AdmobAdsManager::Reviewbool) {
            for (const MyBanner& b : m->Banners) {
                EXPECT_FALSE(b.Banner && b.Banner->isShowing) << "a banner in review mode";
            }
        }
    }
    // Frames that keep the time since the last full-screen ad went away.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds; t += 0.05) {
            eng.Frame(0.05);
            sinceClose = overlay().showingAd() ? 0.0 : sinceClose + 0.05;
        }
    }

    std::mt19937 rng;
    AdmobAdsManager* m = nullptr;
    engine::GameObject* panel = nullptr;
    double sinceClose = 10.0;
};

TEST_P(AdCallbackOrderTest, PromisesHoldWhateverTheOrder) {
    RandomUnits();
    AdmobAdsManager::Reviewbool = Pick(4) == 0;
    m = &MakeManager();
    m->UseAdmobBanner = true;
    m->UseAppOpen = true;
    auto& slot = scene().Create("slot").AddComponent<AdmobBanner>();
    slot.BannerId = "b";
    slot.Use3Ids = false;
    m->Banners.push_back({BannerPos::Bottom, &slot});
    scene().Create("EventManager").AddComponent<EventManager>();
    engine::GameObject& go = scene().Create("AdsManager");
    panel = &scene().Create("Loading");
    panel->SetActive(false);
    auto& ads = go.AddComponent<AdsManager>();
    ads.Loading = panel;
    ads.AdsTimerThreshold = 2;
    go.AddComponent<MediationInterstitial>();
    go.AddComponent<MediationRewardedVideo>();
    Run(0.1);
    for (int step = 0; step < kSteps; ++step) {
        const int op = Pick(11);
        switch (op) {
            case 0:
                RandomUnits();
                break;
            case 1:
                m->RequestInterstitialHigh();
                break;
            case 2:
                m->RequestRewardedVideoHigh();
                break;
            case 3:
                ads.ShowInterstitial("Seq");
                break;
            case 4:
                ads.ShowTimerInterstitial("Seq");
                break;
            case 5:
                AdsManager::UseInterstitialToUnlock = Pick(2);
                AdsManager::UseVideoInterstitialToUnlock = Pick(2);
                ads.ShowRewardedVideo("Seq");
                break;
            case 6:
                if (overlay().showingAd()) CloseAd();
                break;
            case 7:  // a close the ad never asked for: a click where the button would be
                CloseAd();
                CloseAd();
                break;
            case 8:
                slot.RequestLowBanner();
                ads.ShowBannerAll();
                break;
            case 9:
                m->LoadOpenApp();
                Run(0.2);
                m->OnApplicationPause(true);
                m->OnApplicationPause(false);
                break;
            default:
                break;
        }
        // A show request may block app-open ads even when it fails at once; the second
        // counts from its end.
        if (op == 3 || op == 4 || op == 5 || op == 9) sinceClose = 0.0;
        Run(0.05 * (1 + Pick(30)));
        Check(step);
    }
    // Left alone, everything settles: close what is open and wait.
    for (int i = 0; i < 4 && overlay().showingAd(); ++i) {
        CloseAd();
        Run(3.0);
    }
    Run(1.5);
    Check(kSteps);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AdCallbackOrderTest, ::testing::Range(0, kSequences));

}  // namespace
