#include "game/ads/AdsManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Time.h"
#include "game/ads/AdmobBanner.h"
#include "game/ads/MediationInitialization.h"
#include "game/ads/MediationInterstitial.h"
#include "game/ads/MediationRewardedVideo.h"
#include "game/core/EventManager.h"
#include "support/AdsFixture.h"

namespace {

class OrchestratorTest : public adstest::AdsTest {
protected:
    // These flags are static and outlive a test, so each fixture starts by putting them back to
    // false.
    OrchestratorTest() {
        AdsManager::ShowAd = false;
        AdsManager::UseInterstitialToUnlock = false;
        AdsManager::UseVideoInterstitialToUnlock = false;
        AdsManager::IsMediationBottomBanner = false;
        AdsManager::hideBigBannerBool = false;
        // The check pings the machine itself: nothing leaves it.
        eng.config().Set("ads.pingHost", "127.0.0.1");
        scene().Create("EventManager").AddComponent<EventManager>();
    }
    // The time scale is global too; a test that stopped it would otherwise freeze the timer of the
    // next one.
    ~OrchestratorTest() override { engine::Time::SetTimeScale(1.0f); }

    // The panel and the threshold are assigned after AddComponent but before the first frame, so
    // they are in place when the timer starts.
    AdsManager& MakeOrchestrator(int threshold = 30) {
        engine::GameObject& go = scene().Create("AdsManager");
        panel = &scene().Create("Loading");
        panel->SetActive(false);
        auto& ads = go.AddComponent<AdsManager>();
        ads.Loading = panel;
        ads.AdsTimerThreshold = threshold;
        go.AddComponent<MediationInitialization>();
        go.AddComponent<MediationInterstitial>();
        go.AddComponent<MediationRewardedVideo>();
        Frames(1);  // its first frame starts the timer
        return ads;
    }
    // The ad-network manager with a high-tier interstitial loaded and ready.
    AdmobAdsManager& ManagerWithInterstitial() {
        AdmobAdsManager& m = MakeManager();
        m.RequestInterstitialHigh();
        Frames(4);
        return m;
    }
    // Whole seconds of scaled time, a frame at a time.
    void Tick(int seconds) { Seconds(seconds); }

    engine::GameObject* panel = nullptr;
};

// The expected timings of one threshold, counted in whole seconds from the start of the timer.
struct TimerCase {
    const char* name;
    int threshold;
    int readyAfter;  // seconds until ShowAd
    int checkAt;     // second of the connectivity check, 0 for none
};

class AdTimerTest : public OrchestratorTest, public ::testing::WithParamInterface<TimerCase> {};

// ShowAd is checked before each tick, so in pass s it must still be false after s - 1 seconds.
// With threshold 30, pass 30 sees it false at second 29, and the tick of that pass completes the
// wait.
TEST_P(AdTimerTest, ShowAdAfterTheThresholdWithOneCheckBefore) {
    const TimerCase& c = GetParam();
    MakeManager();
    AdsManager& ads = MakeOrchestrator(c.threshold);
    int checkedAt = 0;
    for (int s = 1; s <= c.readyAfter; ++s) {
        EXPECT_FALSE(AdsManager::ShowAd) << "second " << s;
        Tick(1);
        // Keeps only the first second at which a check is seen; the count below proves there was
        // no second check.
        if (ads.pingChecks() > 0 && checkedAt == 0) checkedAt = s;
    }
    // Two spare frames, so the test does not depend on the exact frame in which the last step
    // ends.
    Frames(2);
    EXPECT_TRUE(AdsManager::ShowAd);
    EXPECT_EQ(checkedAt, c.checkAt);
    EXPECT_EQ(ads.pingChecks(), c.checkAt ? 1 : 0);
    // Ready stays ready: no step is waiting any more.
    Tick(3);
    EXPECT_TRUE(AdsManager::ShowAd);
    EXPECT_EQ(ads.timerCount(), 0);
}

// The check comes five seconds before the end: 30 - 5 = 25. Threshold 5 would give 0, and its
// check falls on second 1 instead; threshold 1 ends without one.
INSTANTIATE_TEST_SUITE_P(Thresholds, AdTimerTest,
                         ::testing::Values(TimerCase{"Thirty", 30, 30, 25},
                                           TimerCase{"Five", 5, 5, 1}, TimerCase{"One", 1, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrchestratorTest, TimerStandsStillAtTimeScaleZeroAndTakesANewThreshold) {
    MakeManager();
    AdsManager& ads = MakeOrchestrator(30);
    Tick(20);
    EXPECT_EQ(ads.timerCount(), 20);
    engine::Time::SetTimeScale(0.0f);
    // Fifteen seconds at scale zero add nothing, so the count stays at 20.
    Tick(15);
    EXPECT_EQ(ads.timerCount(), 20);
    engine::Time::SetTimeScale(1.0f);
    ads.AdsTimerThreshold = 60;  // a remote value arriving at second 20
    // The running timer reads the new threshold: 20 + 34 = 54 is one second short of the check at
    // 60 - 5 = 55. With the old value it would have come at second 25.
    Tick(34);
    EXPECT_FALSE(AdsManager::ShowAd);
    EXPECT_EQ(ads.pingChecks(), 0);
    Tick(1);
    EXPECT_EQ(ads.pingChecks(), 1);  // second 55
    // Second 55 + 5 reaches 60.
    Tick(5);
    Frames(2);
    EXPECT_TRUE(AdsManager::ShowAd);
}

TEST_F(OrchestratorTest, RestartedTimerChecksConnectivityAgain) {
    MakeManager();
    AdsManager& ads = MakeOrchestrator(10);
    Tick(6);
    EXPECT_EQ(ads.pingChecks(), 1);
    // The check at second 5 of 10 has been spent. A restart begins a new run with its own check,
    // which six more seconds reach.
    ads.StartTimer();
    Tick(6);
    EXPECT_EQ(ads.pingChecks(), 2);
}

// A host name is never looked up: the check completes with no reply and the flag
// turns false, rather than keeping what an earlier check found.
TEST_F(OrchestratorTest, ACheckOfAHostNameCountsAsNoReply) {
    MakeManager();
    AdsManager& ads = MakeOrchestrator();
    eng.config().Set("ads.pingHost", "no.such.host.invalid");
    ads.isInternetAvailable = true;
    ads.checkPing();
    // The echo answers from its own thread: wait for it in wall time.
    for (int i = 0; i < 500 && ads.isInternetAvailable; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(ads.isInternetAvailable);
}

TEST_F(OrchestratorTest, TimedRequestWaitsForTheTimerAndTheFixedOneDoesNot) {
    ManagerWithInterstitial();
    AdsManager& ads = MakeOrchestrator(30);
    // The timer has only just started, so no ad opens, although the placement is already recorded.
    ads.ShowVideoAdOnTimer("Menu");
    Frames(2);
    EXPECT_FALSE(overlay().showingAd());
    EXPECT_EQ(AdmobAdsManager::AdPlacement, "Menu");
    // The mediation network has nothing: its route shows the ad network's ready one.
    ads.ShowVideoAdOnTimerFixed("Level");
    Frames(2);
    EXPECT_TRUE(overlay().showingAd());
    EXPECT_TRUE(panel->activeSelf());
    Seconds(1.2);  // the close button waits for the countdown
    CloseAd();
    // Closing the ad must also take the loading panel down, which was raised for the show.
    Frames(2);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(OrchestratorTest, LowMemoryDeviceSkipsMediationAndSaysSo) {
    ManagerWithInterstitial();
    AdsManager& ads = MakeOrchestrator();
    // The memory size and the deviceCheck flag are both set here; on this route the placement
    // "1GBDevice" then replaces the "Level" passed in.
    eng.platform().SetSystemMemorySizeMB(1024);
    AdmobAdsManager::deviceCheck = true;
    ads.ShowVideoAdOnTimerFixed("Level");
    Frames(2);
    EXPECT_EQ(AdmobAdsManager::AdPlacement, "1GBDevice");
    EXPECT_TRUE(overlay().showingAd());
}

TEST_F(OrchestratorTest, ReviewModeShowsNoInterstitial) {
    ManagerWithInterstitial();
    AdsManager& ads = MakeOrchestrator();
    // Set once an interstitial is ready, so the three silent routes below cannot be explained by a
    // lack of ads.
    AdmobAdsManager::Reviewbool = true;
    ads.ShowInterstitial("Menu");
    ads.ShowVideoAdOnTimerFixed("Menu");
    ads.ShowAdmobInterstitial("Menu");
    Frames(2);
    EXPECT_FALSE(overlay().busy());
}

TEST_F(OrchestratorTest, InterstitialStandingInForARewardGivesTheRewardOnceOnClose) {
    AdmobAdsManager& m = ManagerWithInterstitial();
    AdsManager& ads = MakeOrchestrator();
    int rewards = 0, completed = 0;
    EventManager::Instance->onRewardedVedio.AddListener(listener, [&] { ++rewards; });
    m.OnRewardedVideoCompleted.AddListener(listener, [&] { ++completed; });
    // Both switches are on, so a rewarded request is served by the loaded interstitial.
    AdsManager::UseInterstitialToUnlock = true;
    AdsManager::UseVideoInterstitialToUnlock = true;
    ads.ShowRewardedVideo("Level3");
    Frames(2);
    EXPECT_EQ(AdmobAdsManager::AdPlacement, "RewardOnInterstitial");
    ASSERT_TRUE(overlay().showingAd());
    // Opening the ad earns nothing; the reward belongs to the close.
    EXPECT_EQ(rewards, 0);
    Seconds(1.2);  // the close button waits for the countdown
    CloseAd();
    Frames(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(completed, 1);
    // The close has to clear this mark, or the next ordinary interstitial would pay out again.
    EXPECT_FALSE(ads.rewardOnInterstitial());
    // A later plain interstitial rewards nothing.
    m.RequestInterstitialHigh();
    Frames(4);
    ads.ShowAdmobInterstitial("Menu");
    Frames(2);
    Seconds(1.2);  // the close button waits for the countdown
    CloseAd();
    Frames(2);
    EXPECT_EQ(rewards, 1);
}

struct StandInCase {
    const char* name;
    bool mediation;  // the stand-in comes from the mediation network's route
    bool showFails;  // a stand-in is there but fails to show; else nothing is ready
};

class StandInTest : public OrchestratorTest, public ::testing::WithParamInterface<StandInCase> {};

// A stand-in that never opened arms no reward: the close of the next plain interstitial
// must not reload the level as if a video had been watched.
TEST_P(StandInTest, AStandInThatNeverOpenedArmsNoReward) {
    const StandInCase& c = GetParam();
    Unit("ih", c.showFails ? nlohmann::json{{"showFails", true}} : nlohmann::json{{"fill", 0}});
    Unit("im", {{"fill", 0}});
    Unit("il", {{"fill", 0}});
    AdmobAdsManager& m = MakeManager();
    m.RequestInterstitialHigh();
    Frames(4);
    AdsManager& ads = MakeOrchestrator();
    int rewards = 0;
    EventManager::Instance->onRewardedVedio.AddListener(listener, [&] { ++rewards; });
    AdsManager::UseInterstitialToUnlock = true;
    AdsManager::UseVideoInterstitialToUnlock = c.mediation;
    ads.ShowRewardedVideo("Hunt");
    Frames(3);
    EXPECT_FALSE(overlay().busy());
    EXPECT_FALSE(ads.rewardOnInterstitial());

    Unit("ih", {{"fill", 1}});
    m.RequestInterstitialHigh();
    Frames(4);
    ads.ShowAdmobInterstitial("Menu");
    Frames(2);
    ASSERT_TRUE(overlay().showingAd());
    Seconds(1.2);  // the close button waits for the countdown
    CloseAd();
    Frames(2);
    EXPECT_EQ(rewards, 0);
}

INSTANTIATE_TEST_SUITE_P(Routes, StandInTest,
                         ::testing::Values(StandInCase{"AdNetworkNothingReady", false, false},
                                           StandInCase{"AdNetworkShowFails", false, true},
                                           StandInCase{"MediationNothingReady", true, false},
                                           StandInCase{"MediationFallbackShowFails", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class BannerRoutingTest : public OrchestratorTest {
protected:
    // With Use3Ids off the slot needs only BannerId, which RequestLowBanner loads, and its first
    // load stays hidden. The order of the calls is the order in Banners, which decides the slot
    // that stands for an edge.
    AdmobBanner& Slot(AdmobAdsManager& m, const char* name, BannerPos pos) {
        auto& slot = scene().Create(name).AddComponent<AdmobBanner>();
        slot.ShowBannerOnLoad = false;
        slot.BannerId = name;
        slot.Use3Ids = false;
        m.Banners.push_back({pos, &slot});
        return slot;
    }
};

TEST_F(BannerRoutingTest, OnlyTheFirstSlotOfAnEdgeIsTouched) {
    AdmobAdsManager& m = MakeManager();
    m.UseAdmobBanner = true;
    AdmobBanner& top1 = Slot(m, "top1", BannerPos::TopLeft);
    AdmobBanner& top2 = Slot(m, "top2", BannerPos::Top);
    AdmobBanner& bottom = Slot(m, "bottom", BannerPos::BottomRight);
    for (AdmobBanner* s : {&top1, &top2, &bottom}) s->RequestLowBanner();
    Frames(3);
    AdsManager& ads = MakeOrchestrator();
    // TopLeft and Top both count as the top edge, and top1 comes first in the list, so top2 stays
    // untouched although it is loaded.
    ads.ShowBannerTop();
    EXPECT_TRUE(top1.isShowing);
    EXPECT_FALSE(top2.isShowing);
    EXPECT_FALSE(bottom.isShowing);
    ads.ShowBannerBottom();
    EXPECT_TRUE(bottom.isShowing);
    ads.HideBannerAll();
    EXPECT_FALSE(top1.isShowing || bottom.isShowing);
    // Only the slots that HideBannerAll took down return; top2 was never up.
    ads.ShowLastActiveBanners();
    EXPECT_TRUE(top1.isShowing && bottom.isShowing);
    EXPECT_FALSE(top2.isShowing);
}

TEST_F(BannerRoutingTest, EachHideTakesDownWhatItsShowPutUp) {
    AdmobAdsManager& m = MakeManager();
    m.UseAdmobBanner = true;
    AdmobBanner& top = Slot(m, "top", BannerPos::Top);
    AdmobBanner& bottom = Slot(m, "bottom", BannerPos::Bottom);
    top.RequestLowBanner();
    bottom.RequestLowBanner();
    Frames(3);
    AdsManager& ads = MakeOrchestrator();
    top.ShowBanner();
    bottom.ShowBanner();
    // From here the bottom edge belongs to the mediation banner, while both slots remain on screen
    // from the direct shows above.
    m.UseMediationBanner = true;
    AdsManager::IsMediationBottomBanner = true;
    // The mediation banner holds the bottom edge: the bottom hide is its, the top
    // hide the top slot's.
    ads.HideBannerBottom();
    EXPECT_TRUE(bottom.isShowing);
    EXPECT_TRUE(top.isShowing);
    ads.HideBannerTop();
    EXPECT_FALSE(top.isShowing);
    // Handing the edge back makes the same call reach the bottom slot.
    AdsManager::IsMediationBottomBanner = false;
    ads.HideBannerBottom();
    EXPECT_FALSE(bottom.isShowing);
}

// The switch to the mediation banner hands it the slot at its edge for good: neither
// the re-request after an app-open ad nor a reload on demand brings the slot back
// beside the mediation banner.
TEST_F(BannerRoutingTest, ASlotHandedToTheMediationBannerStaysDestroyed) {
    AdmobAdsManager& m = MakeManager();
    m.UseAdmobBanner = true;
    m.UseAppOpen = true;
    AdmobBanner& top = Slot(m, "top", BannerPos::Top);
    AdmobBanner& bottom = Slot(m, "bottom", BannerPos::Bottom);
    top.RequestLowBanner();
    bottom.RequestLowBanner();
    Frames(3);
    MakeOrchestrator();
    top.ShowBanner();
    m.UseMediationBanner = true;
    m.DestoryBannerTop();
    m.LoadOpenApp();
    Frames(3);
    m.ShowAppOpenAdIfAvailable();
    Frames(3);
    ASSERT_TRUE(overlay().showingAd());
    Seconds(1.2);  // the close button waits for the countdown
    CloseAd();
    Frames(3);
    m.LoadBanner();
    Frames(3);
    EXPECT_EQ(top.view(2), nullptr);
    EXPECT_FALSE(top.isShowing);
    EXPECT_NE(bottom.view(2), nullptr) << "the other edge is still the ad network's";
}

TEST_F(BannerRoutingTest, AppOpenCloseBringsBackExactlyWhatShowed) {
    AdmobAdsManager& m = MakeManager();
    m.UseAdmobBanner = true;
    m.UseAppOpen = true;
    AdmobBanner& top = Slot(m, "top", BannerPos::Top);
    AdmobBanner& bottom = Slot(m, "bottom", BannerPos::Bottom);
    top.RequestLowBanner();
    bottom.RequestLowBanner();
    Frames(3);
    AdsManager& ads = MakeOrchestrator();
    top.ShowBanner();  // the game hid nothing at the top, and keeps the bottom hidden
    m.LoadOpenApp();
    Frames(3);
    m.ShowAppOpenAdIfAvailable();
    Frames(3);
    ASSERT_TRUE(overlay().showingAd());
    EXPECT_TRUE(panel->activeSelf());
    // The open ad takes the top banner down by itself, without a hide call from the test.
    EXPECT_FALSE(top.isShowing);
    Seconds(1.2);  // the close button waits for the countdown
    CloseAd();
    Frames(3);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(top.isShowing);
    // The bottom slot is loaded as well, so a close that showed every ready banner would fail
    // here.
    EXPECT_FALSE(bottom.isShowing);
    (void)ads;
}

}  // namespace
