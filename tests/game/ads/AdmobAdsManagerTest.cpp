/*
 * Tests how the ad manager walks its High, Medium and Low ad units, which ad a show picks, and
 * which events and flags follow a show, a close or a failure. The fixture adds the event hub and
 * an orchestrator with a waiting panel, since some effects appear there and not on the manager.
 * Tests usually request, run a few frames so that loads can answer, show, and then compare the
 * overlay, the recorded events and the network's request list. Flags such as blockAppOpen are
 * static and outlive a single manager.
 */
#include "game/ads/AdmobAdsManager.h"

#include <gtest/gtest.h>

#include "game/ads/AdsManager.h"
#include "game/core/EventManager.h"
#include "services/adnetwork/FullScreenAd.h"
#include "support/AdsFixture.h"

namespace {

class WaterfallTest : public adstest::AdsTest {
protected:
    // Builds the scene objects the manager reports to. The EventManager has to exist before
    // WatchEvents runs, which subscribes through its Instance. The panel starts hidden, so seeing
    // it active means a show raised it.
    WaterfallTest() {
        engine::GameObject& hub = scene().Create("EventManager");
        hub.AddComponent<EventManager>();
        engine::GameObject& orchestrator = scene().Create("AdsManager");
        panel = &scene().Create("WaitingPanel");
        panel->SetActive(false);
        orchestrator.AddComponent<AdsManager>().Loading = panel;
    }
    // Every event of the manager, by name, in the order raised.
    void WatchEvents(AdmobAdsManager& m) {
        // Builds one listener per event. Capturing the name as a bare pointer is fine because the
        // callers pass string literals, which live as long as the program.
        auto note = [this](const char* name) { return [this, name] { events.push_back(name); }; };
        m.OnAdShow.AddListener(listener, note("OnAdShow"));
        m.OnInterstitialAdClose.AddListener(listener, note("OnInterstitialAdClose"));
        m.OnAdDismissed.AddListener(listener, note("OnAdDismissed"));
        m.NoVideoAvailble.AddListener(listener, note("NoVideoAvailble"));
        m.OnRewardedVideoCompleted.AddListener(listener, note("OnRewardedVideoCompleted"));
        // The reward event comes from the EventManager and not from the manager, but it goes into
        // the same list so that their relative order can be checked.
        EventManager::Instance->onRewardedVedio.AddListener(listener, note("onRewardedVedio"));
    }
    engine::GameObject* panel = nullptr;
    std::vector<std::string> events;
};

struct Fall {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    double high, medium, low;  // fill of each interstitial tier
    const char* shown;         // unit on screen after ShowInterstitial, "" for none
    bool panel;                // the waiting panel went up with the show itself
};

class InterstitialFallTest : public WaterfallTest, public ::testing::WithParamInterface<Fall> {};

// Runs one row of the table: sets the fills, lets the waterfall finish, shows, and compares the
// screen, panel and requests. LowAfterBoth, for example, has fills 0, 0, 1: "ih" fails, "im"
// fails, "il" loads and is shown, with the panel up.
TEST_P(InterstitialFallTest, ShowPicksTheBestLoadedTier) {
    const Fall& f = GetParam();
    Unit("ih", {{"fill", f.high}});
    Unit("im", {{"fill", f.medium}});
    Unit("il", {{"fill", f.low}});
    AdmobAdsManager& m = MakeManager();
    m.RequestInterstitialHigh();
    // Enough frames for High and Medium to fail in turn and Low to load.
    Frames(4);
    EXPECT_EQ(m.HasInterstitialAvailable(), *f.shown != '\0');
    const size_t before = network().requests().size();
    m.ShowInterstitial();
    // Checked before another frame runs, so the panel must go up within the show call itself.
    EXPECT_EQ(panel->activeSelf(), f.panel);
    if (*f.shown) {
        EXPECT_TRUE(overlay().showingAd());
        // A successful show requests no replacement yet; the new waterfall starts at the close.
        EXPECT_TRUE(RequestedSince(before).empty());
        EXPECT_NE(Find("Admob_FailOver_"), nullptr);
    } else {
        EXPECT_FALSE(overlay().busy());
        // Nothing to show starts a new waterfall from the top.
        EXPECT_EQ(RequestedSince(before), (std::vector<std::string>{"ih"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Tiers, InterstitialFallTest,
                         ::testing::Values(Fall{"HighLoads", 1, 1, 1, "ih", false},
                                           Fall{"MediumAfterHigh", 0, 1, 1, "im", false},
                                           Fall{"LowAfterBoth", 0, 0, 1, "il", true},
                                           Fall{"AllFail", 0, 0, 0, "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaterfallTest, WithoutThreeIdsOnlyTheLowTierLoads) {
    AdmobAdsManager& m = MakeManager();
    m.UseInterstitial3Ids = false;
    m.UseRewarded3Ids = false;
    const size_t before = network().requests().size();
    m.RequestInterstitialHigh();
    m.RequestRewardedVideoHigh();
    // With the three-tier switches off, the High request methods go straight to the Low units. No
    // frame runs in between, so the requests are made within the calls.
    EXPECT_EQ(RequestedSince(before), (std::vector<std::string>{"il", "rl"}));
}

TEST_F(WaterfallTest, ReviewModeStopsEveryLoad) {
    AdmobAdsManager& m = MakeManager();
    m.UseAppOpen = true;
    AdmobAdsManager::Reviewbool = true;
    const size_t before = network().requests().size();
    m.RequestInterstitialHigh();
    m.RequestRewardedVideoHigh();
    m.LoadOpenApp();
    // The frames give a delayed request the chance to appear, so the empty list covers more than
    // the calls themselves.
    Frames(3);
    EXPECT_TRUE(RequestedSince(before).empty());
}

TEST_F(WaterfallTest, InterstitialCloseOrderAndTheAppOpenBlock) {
    AdmobAdsManager& m = MakeManager();
    WatchEvents(m);
    m.RequestInterstitialHigh();
    Frames(2);
    m.ShowInterstitial();
    Frames(2);
    EXPECT_TRUE(AdmobAdsManager::blockAppOpen);
    Seconds(1.0);
    const size_t before = network().requests().size();
    CloseAd();
    // No frame runs after the close, so the events must be raised, in this order, during the close
    // itself.
    EXPECT_EQ(events,
              (std::vector<std::string>{"OnAdShow", "OnInterstitialAdClose", "OnAdDismissed"}));
    EXPECT_EQ(RequestedSince(before), (std::vector<std::string>{"ih"})) << "a new waterfall";
    // 0.8 s falls inside the one-second block, and the further 0.3 s makes 1.1 s, just past it.
    Seconds(0.8);
    EXPECT_TRUE(AdmobAdsManager::blockAppOpen) << "still blocked within the second";
    Seconds(0.3);
    EXPECT_FALSE(AdmobAdsManager::blockAppOpen);
}

TEST_F(WaterfallTest, RewardedCloseRaisesOnlyDismissedAndTheRewardNeedsTheCountdown) {
    AdmobAdsManager& m = MakeManager();
    WatchEvents(m);
    // The same manager serves both rounds: first an ad closed early, then one watched to the end.
    // The listeners stay attached, so only the event list is cleared.
    for (const bool watch : {false, true}) {
        events.clear();
        m.RequestRewardedVideoHigh();
        Frames(2);
        m.ShowRewardedVideo();
        EXPECT_TRUE(AdmobAdsManager::blockAppOpen);
        Frames(2);
        // Slightly longer than the reward countdown; closing without this wait must earn nothing.
        if (watch) Seconds(2.1);
        CloseAd();
        // The reward events come before OnAdDismissed, so a listener to the dismissal can already
        // know whether the reward was earned. OnInterstitialAdClose is missing from both lists.
        const std::vector<std::string> expected =
            watch ? std::vector<std::string>{"OnAdShow", "onRewardedVedio",
                                             "OnRewardedVideoCompleted", "OnAdDismissed"}
                  : std::vector<std::string>{"OnAdShow", "OnAdDismissed"};
        EXPECT_EQ(events, expected) << (watch ? "watched to the end" : "closed early");
        // Lets the app-open block from this close run out before the next round.
        Seconds(1.1);
    }
}

TEST_F(WaterfallTest, RewardedShowWithNothingReady) {
    Unit("rh", {{"fill", 0}});
    Unit("rm", {{"fill", 0}});
    Unit("rl", {{"fill", 0}});
    AdmobAdsManager& m = MakeManager();
    WatchEvents(m);
    const size_t before = network().requests().size();
    // Nothing was requested beforehand, so this call both reports that no video is ready and
    // starts the waterfall at "rh". No ad opened, so app-open ads must stay unblocked.
    m.ShowRewardedVideo();
    EXPECT_EQ(events, (std::vector<std::string>{"NoVideoAvailble"}));
    EXPECT_FALSE(AdmobAdsManager::blockAppOpen);
    EXPECT_EQ(RequestedSince(before), (std::vector<std::string>{"rh"}));
}

TEST_F(WaterfallTest, EveryRewardedTierReportsItsPlacementAndExtras) {
    // Each round gives fill to a single tier, so the reports checked below must come from that
    // tier's own callbacks. For "rl", both higher tiers fail first.
    for (const char* tier : {"rh", "rm", "rl"}) {
        // Reports left from the previous tier would otherwise satisfy the Find calls.
        sent.clear();
        for (const char* id : {"rh", "rm", "rl"})
            Unit(id, {{"fill", std::string(id) == tier ? 1 : 0}});
        AdmobAdsManager& m = MakeManager();
        AdmobAdsManager::AdPlacement = "Resume";
        m.RequestRewardedVideoHigh();
        Frames(4);
        m.ShowRewardedVideo();
        Frames(2);
        const AdAnalyticsCall* extras = Find("extras");
        ASSERT_NE(extras, nullptr) << tier;
        // The placement set on the manager travels as the "second" parameter of the extras event.
        EXPECT_EQ(std::get<std::string>(*extras->Param("second")), "Resume");
        EXPECT_NE(Find("placement"), nullptr) << tier;
        CloseAd();
        engine::Destroy(m.gameObject());
        Frames(1);
    }
}

// A show that fails after the waiting panel went up has no close to take it down, and
// the app-open block it set must still end.
TEST_F(WaterfallTest, FailedShowsHideThePanelAndUnblockAppOpen) {
    Unit("ih", {{"fill", 0}});
    Unit("im", {{"fill", 0}});
    // Low loads normally and fails at the show, so the panel is already up when the failure
    // arrives.
    Unit("il", {{"showFails", true}});
    Unit("rh", {{"showFails", true}});
    AdmobAdsManager& m = MakeManager();
    m.RequestInterstitialHigh();
    m.RequestRewardedVideoHigh();
    Frames(4);
    m.ShowInterstitial();
    EXPECT_TRUE(panel->activeSelf());
    Frames(2);
    EXPECT_FALSE(panel->activeSelf());

    m.ShowRewardedVideo();
    EXPECT_TRUE(AdmobAdsManager::blockAppOpen);
    // No close happens here, so the block has to end by time alone; 1.2 s exceeds its one second.
    Seconds(1.2);
    EXPECT_FALSE(AdmobAdsManager::blockAppOpen);
}

// The High request a rewarded show starts may fail and fall to Medium while the Medium
// ad is on screen; that must not take the ad (and its reward) away.
TEST_F(WaterfallTest, AnAdOnScreenIsNeverDestroyedByANewRequest) {
    AdmobAdsManager& m = MakeManager();
    WatchEvents(m);
    // In manual mode a load stays pending until ResolveLoad answers it, which lets the test place
    // the second High failure while the Medium ad is on screen.
    network().SetManual(true);
    m.RequestRewardedVideoHigh();
    network().ResolveLoad("rh", false);
    Frames(1);
    network().ResolveLoad("rm", true);
    Frames(1);
    m.ShowRewardedVideo();  // shows Medium, asks for High again
    Frames(1);
    network().ResolveLoad("rh", false);
    Frames(1);  // High failed: Medium is requested while the Medium ad is up
    EXPECT_TRUE(overlay().showingAd());
    Seconds(2.1);
    CloseAd();
    // The complete reward sequence shows that the ad on screen kept its callbacks through the new
    // Medium request.
    EXPECT_EQ(events, (std::vector<std::string>{"OnAdShow", "onRewardedVedio",
                                                "OnRewardedVideoCompleted", "OnAdDismissed"}));
}

// The memory limit is exclusive: with the check on, 1024 MB is refused and 1025 MB accepted. With
// the check off, even 256 MB passes.
TEST(AdmobAdsManagerDeviceTest, IsDeviceValid) {
    struct Case {
        bool deviceCheck;
        int memoryMB;
        bool valid;
    };
    for (const Case& c :
         {Case{true, 1024, false}, Case{true, 1025, true}, Case{false, 256, true}}) {
        // A new engine per case, alive while IsDeviceValid runs, so the static call can see the
        // memory size set on its platform.
        engine::Engine eng;
        eng.platform().SetSystemMemorySizeMB(c.memoryMB);
        AdmobAdsManager::deviceCheck = c.deviceCheck;
        EXPECT_EQ(AdmobAdsManager::IsDeviceValid(), c.valid) << c.deviceCheck << " " << c.memoryMB;
    }
    // The flag is static, so leaving it on would carry the device check into later tests.
    AdmobAdsManager::deviceCheck = false;
}

}  // namespace
