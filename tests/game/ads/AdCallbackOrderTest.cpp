// Drives both ad stand-ins (the ad network and the mediation network) with random
// sequences of loads, shows, failures, closes, callbacks the SDK sends out of order and
// scene changes, through the orchestrator, and checks the ad layer's promises after
// every step.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/ads/AdmobBanner.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MediationInitialization.h"
#include "game/ads/MediationInterstitial.h"
#include "game/ads/MediationRewardedVideo.h"
#include "game/core/EventManager.h"
#include "game/level/UIEvents.h"
#include "support/AdsFixture.h"

namespace {

constexpr int kSequences = 100;
constexpr int kSteps = 40;

// A per-scene listener of the ad layer's events (as the HUD is): none may reach it once
// its scene is gone.
class SceneListener : public engine::Component {
public:
    static inline int callsAfterGone = 0;
    void Awake() override {
        auto* alive = &alive_;
        auto note = [alive] {
            if (!*alive) ++callsAfterGone;
        };
        if (EventManager::Instance) EventManager::Instance->onRewardedVedio.AddListener(this, note);
        if (AdmobAdsManager::Instance) {
            AdmobAdsManager::Instance->OnAdDismissed.AddListener(this, note);
            AdmobAdsManager::Instance->OnRewardedVideoCompleted.AddListener(this, note);
        }
    }
    void OnDestroy() override { alive_ = false; }

private:
    bool alive_ = true;
};

class AdCallbackOrderTest : public adstest::AdsTest, public ::testing::WithParamInterface<int> {
protected:
    AdCallbackOrderTest() : rng(static_cast<unsigned>(GetParam()) * 7919u + 1u) {
        AdsManager::UseInterstitialToUnlock = false;
        AdsManager::UseVideoInterstitialToUnlock = false;
    }
    ~AdCallbackOrderTest() override {
        AdsManager::IsMediationBottomBanner = false;
        AdsManager::UseInterstitialToUnlock = false;
        AdsManager::UseVideoInterstitialToUnlock = false;
        engine::Time::SetTimeScale(1.0f);
    }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    void RandomUnits() {
        for (const char* id : {"ih", "im", "il", "rh", "rm", "rl", "ao", "b"})
            Unit(id, {{"fill", Pick(3) ? 1.0 : 0.0}, {"showFails", Pick(5) == 0}});
        for (const char* unit : {"interstitial", "rewarded_video", "banner"})
            MediationUnit(unit, {{"fill", Pick(3) ? 1.0 : 0.0},
                                 {"showFails", Pick(5) == 0},
                                 {"loadDelay", 0.05 * Pick(4)},
                                 {"revenue", Pick(3) ? nlohmann::json(0.01) : nlohmann::json()}});
    }
    // A callback the mediation SDK sends when it should not: a close without an open, a
    // second close, a reward after the close, a failure nobody asked for.
    void StrayMediationCallback() {
        services::MediationNetwork& sdk = mediation();
        const services::MediationAdInfo info{"interstitial", "net", "stray", 0.01};
        const services::MediationPlacement placement{"Seq", "Reward", 1};
        switch (Pick(5)) {
            case 0:
                sdk.OnInterstitialClosed.Invoke(info);
                break;
            case 1:
                sdk.OnInterstitialClosed.Invoke(info);
                sdk.OnInterstitialClosed.Invoke(info);
                break;
            case 2:
                sdk.OnRewardedVideoClosed.Invoke(info);
                sdk.OnRewardedVideoRewarded.Invoke(placement, info);
                break;
            case 3:
                sdk.OnInterstitialShowFailed.Invoke({1, "stray"}, info);
                break;
            default:
                sdk.OnRewardedVideoShowFailed.Invoke({1, "stray"}, info);
                sdk.OnImpressionDataReady.Invoke(nullptr);
                break;
        }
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
            EXPECT_FALSE(mediation().bannerVisible()) << "a mediation banner in review mode";
        }
        EXPECT_EQ(SceneListener::callsAfterGone, 0) << "a listener of a gone scene was called";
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
    SceneListener::callsAfterGone = 0;
    eng.scenes().SetBuildList({{"Next", [](engine::Scene&) {}}});
    AdmobAdsManager::Reviewbool = Pick(4) == 0;
    m = &MakeManager();
    m->UseAdmobBanner = true;
    m->UseAppOpen = true;
    m->UseMediationBanner = Pick(2);
    // The slot lives with the manager, as in the game's scenes.
    engine::GameObject& slotObject = scene().Create("slot");
    slotObject.transform().SetParent(&m->gameObject().transform(), false);
    auto& slot = slotObject.AddComponent<AdmobBanner>();
    slot.BannerId = "b";
    slot.Use3Ids = false;
    m->Banners.push_back({BannerPos::Bottom, &slot});
    scene().Create("EventManager").AddComponent<EventManager>();
    // The orchestrator and the mediation components outlive scene changes, as the
    // long-lived services do; the waiting panel is a child of the orchestrator.
    engine::GameObject& go = scene().Create("AdsManager");
    engine::DontDestroyOnLoad(go);
    panel = &scene().Create("Loading");
    panel->transform().SetParent(&go.transform(), false);
    panel->SetActive(false);
    auto& ads = go.AddComponent<AdsManager>();
    ads.Loading = panel;
    ads.AdsTimerThreshold = 2;
    auto& init = go.AddComponent<MediationInitialization>();
    init.appKey = "1a2b3c4d";
    auto& inter = go.AddComponent<MediationInterstitial>();
    go.AddComponent<MediationRewardedVideo>();
    scene().Create("HUD").AddComponent<SceneListener>();
    Run(0.1);
    init.InitializeMedaition();  // as the ad network's start does
    Run(0.1);
    for (int step = 0; step < kSteps; ++step) {
        const int op = Pick(17);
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
            case 10:
                AdsManager::IsMediationBottomBanner = Pick(2);
                init.LoadBanner();
                break;
            case 11:
                ads.AdmobFirst = Pick(2);
                ads.ShowMediationInterstitial("Seq");
                break;
            case 12:
                inter.LoadInterstitialButtonClicked();
                break;
            case 13:
                StrayMediationCallback();
                break;
            case 14:  // the level ends: whatever is under way answers in the next scene
                eng.scenes().LoadScene("Next");
                Run(0.05);
                scene().Create("EventManager").AddComponent<EventManager>();
                scene().Create("HUD").AddComponent<SceneListener>();
                break;
            case 15:
                if (Pick(2))
                    ads.ShowBannerBottom();
                else
                    ads.HideBannerBottom();
                break;
            default:
                break;
        }
        // A show request may block app-open ads even when it fails at once; the second
        // counts from its end.
        if (op == 3 || op == 4 || op == 5 || op == 9 || op == 11 || op == 13) sinceClose = 0.0;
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
