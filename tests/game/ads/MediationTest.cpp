// The game's layer over the mediation stand-in: start-up, banner, interstitial and
// rewarded routes with their fallbacks to the ad network, and the impression reports.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/GetPluginVersionScript.h"
#include "game/ads/MediationInitialization.h"
#include "game/ads/MediationInterstitial.h"
#include "game/ads/MediationRewardedVideo.h"
#include "game/ads/MyAppStart.h"
#include "game/core/EventManager.h"
#include "game/core/GameData.h"
#include "game/level/LevelManager.h"
#include "services/adnetwork/UserConsent.h"
#include "services/mediation/MediationNetwork.h"
#include "support/AdsFixture.h"

namespace {

using services::MediationAdInfo;

class MediationTest : public adstest::AdsTest {
protected:
    MediationTest() {
        eng.config().Set("ads.pingHost", "127.0.0.1");
        // These switches are static and outlive a test, so each test starts by putting them back
        // to a known state.
        AdsManager::ShowAd = false;
        AdsManager::UseInterstitialToUnlock = false;
        AdsManager::UseVideoInterstitialToUnlock = false;
        AdsManager::IsMediationBottomBanner = false;
        // Tests subscribe through EventManager::Instance, so the component has to exist before
        // their bodies run.
        scene().Create("EventManager").AddComponent<EventManager>();
    }
    ~MediationTest() override {
        // The time scale is global and some tests end with an ad still open, so it is put back to
        // normal for the next one.
        engine::Time::SetTimeScale(1.0f);
        AdsManager::IsMediationBottomBanner = false;
    }

    services::MediationNetwork& sdk() { return mediation(); }
    // The ad-network manager, the orchestrator with the three mediation components and,
    // unless `start` is false, the mediation start-up the ad network's start would run.
    void Make(bool start = true) {
        // Takes over a manager the test has already made, so options such as FamilyAds or
        // UseMediationBanner can be set before the mediation start-up reads them.
        m = AdmobAdsManager::Instance ? AdmobAdsManager::Instance.Get() : &MakeManager();
        engine::GameObject& go = scene().Create("AdsManager");
        panel = &scene().Create("Loading");
        // Starts hidden, so an active panel later on can only mean that an ad route switched it
        // on.
        panel->SetActive(false);
        ads = &go.AddComponent<AdsManager>();
        ads->Loading = panel;
        init = &go.AddComponent<MediationInitialization>();
        init->appKey = "1a2b3c4d";
        inter = &go.AddComponent<MediationInterstitial>();
        rewarded = &go.AddComponent<MediationRewardedVideo>();
        // Gives the new components their first frame before the SDK is started.
        Frames(1);
        if (!start) return;
        init->InitializeMedaition();
        Frames(3);
    }
    void AdNetworkInterstitial() {
        m->RequestInterstitialHigh();
        Frames(4);
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and its own checks run too.
        ASSERT_TRUE(m->HasInterstitialAvailable());
    }
    // Closes the open ad once its countdown allows it.
    void WatchAndClose(double seconds = 1.2) {
        // The default 1.2 s outlasts the countdown of an interstitial. Rewarded ads need longer,
        // and their test passes 2.5.
        Seconds(seconds);
        CloseAd();
        Frames(2);
    }
    // Returns the first game-analytics "ad" call with this action, or null if there is none. The
    // pointer leads into `sent`, so it must not be used after `sent` is cleared.
    const AdAnalyticsCall* GameAd(std::string_view action) const {
        for (const auto& c : sent)
            if (c.service == AdAnalyticsCall::Service::Game && c.name == "ad") {
                // std::get_if gives null for a null pointer as well as for another type, so a call
                // without an "action", or with one that is not text, is passed over.
                const auto* a = std::get_if<std::string>(c.Param("action"));
                if (a && *a == action) return &c;
            }
        return nullptr;
    }
    // A missing parameter and one that is not text both give an empty string, so a comparison with
    // the expected text fails instead of crashing.
    static std::string Text(const AdAnalyticsCall& c, std::string_view key) {
        const auto* v = c.Param(key);
        const auto* s = v ? std::get_if<std::string>(v) : nullptr;
        return s ? *s : std::string();
    }

    AdmobAdsManager* m = nullptr;
    AdsManager* ads = nullptr;
    MediationInitialization* init = nullptr;
    MediationInterstitial* inter = nullptr;
    MediationRewardedVideo* rewarded = nullptr;
    engine::GameObject* panel = nullptr;
};

// The SDK's consent flag is the consent service's answer, not "given" whatever the
// player said.
struct ConsentCase {
    const char* status;
    std::optional<bool> accepted;  // the player's answer on the form, if asked
    bool familyAds;
    // What the SDK must be told. Family ads override the status: "obtained" gives true without
    // them and false with them.
    bool given;
};
class MediationConsentTest : public MediationTest,
                             public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(MediationConsentTest, TheSdkHearsWhatTheConsentServiceSays) {
    const ConsentCase& c = GetParam();
    MakeManager().FamilyAds = c.familyAds;
    auto& consent = eng.Get<services::UserConsent>();
    eng.config().Set("consent.status", c.status);
    // The consent answer is settled before Make starts the SDK, since the flag is handed over
    // during that start. An answer given later would not be what this test measures.
    consent.RequestConsentInfoUpdate(nullptr);
    Frames(2);
    if (c.accepted) consent.Chose(*c.accepted);
    Make();
    EXPECT_TRUE(sdk().consentSet());
    EXPECT_EQ(sdk().consent(), c.given);
}

// "required" appears with all three outcomes: accepted gives consent, while declined and not yet
// answered both count as none. An "unknown" status is also treated as no consent.
INSTANTIATE_TEST_SUITE_P(StatusAnswerAndFamilyAds, MediationConsentTest,
                         ::testing::Values(ConsentCase{"obtained", std::nullopt, false, true},
                                           ConsentCase{"notRequired", std::nullopt, false, true},
                                           ConsentCase{"required", true, false, true},
                                           ConsentCase{"required", false, false, false},
                                           ConsentCase{"required", std::nullopt, false, false},
                                           ConsentCase{"unknown", std::nullopt, false, false},
                                           ConsentCase{"obtained", std::nullopt, true, false}));

TEST_F(MediationTest, StartUpPassesConsentAndKeyAndRequestsTheFirstInterstitial) {
    MakeManager().FamilyAds = true;
    m = AdmobAdsManager::Instance.Get();
    engine::GameObject& go = scene().Create("AdsManager");
    init = &go.AddComponent<MediationInitialization>();
    init->appKey = "1a2b3c4d";
    inter = &go.AddComponent<MediationInterstitial>();
    Frames(1);
    // Already set after the first frame, before InitializeMedaition is called.
    EXPECT_TRUE(sdk().pauseGameWhileShowing());
    init->InitializeMedaition();
    init->InitializeMedaition();  // the SDK starts once per run
    Frames(3);
    EXPECT_TRUE(sdk().initialized());
    EXPECT_EQ(sdk().initCalls(), 1);
    EXPECT_TRUE(sdk().consentSet());
    EXPECT_FALSE(sdk().consent()) << "family ads give no consent";
    EXPECT_TRUE(inter->eventsSet());
    // The test never asks for this interstitial: the start-up itself must have requested it, and
    // three frames are enough for it to arrive.
    EXPECT_TRUE(inter->IsInterstitialAvailable());
    const AdAnalyticsCall* request = GameAd("request");
    ASSERT_TRUE(request);
    EXPECT_EQ(Text(*request, "sdk"), "mediation");
    init->OnApplicationPause(true);
    EXPECT_TRUE(sdk().appPaused());
}

TEST_F(MediationTest, ReviewModeNeverStartsTheSdkAndRewardedRequestsReachTheAdNetwork) {
    AdmobAdsManager::Reviewbool = true;
    Make();
    EXPECT_EQ(sdk().initCalls(), 0);
    EXPECT_FALSE(inter->eventsSet());
    // The ad network has no rewarded video loaded, so it answers a request with this event. One
    // event therefore proves that the request got past the mediation route.
    int none = 0;
    m->NoVideoAvailble.AddListener(listener, [&] { ++none; });
    ads->ShowRewardedVideo("Level");
    Frames(2);
    EXPECT_EQ(none, 1) << "the ad network was not asked";
    EXPECT_FALSE(overlay().busy());
}

TEST_F(MediationTest, LowMemoryDeviceNeverSubscribesAndUsesTheAdNetwork) {
    // The memory size is set before the manager is made, so the device already counts as a 1 GB
    // one when the ad components start.
    eng.platform().SetSystemMemorySizeMB(1024);
    m = &MakeManager();
    m->UseDeviceCheck = true;
    AdmobAdsManager::deviceCheck = true;
    Make();
    EXPECT_TRUE(sdk().initialized());
    // On such a device the SDK still starts, but the interstitial component neither subscribes to
    // it nor requests a load, as the next three checks show.
    EXPECT_FALSE(inter->eventsSet());
    EXPECT_EQ(sdk().OnInterstitialReady.ListenerCount(), 0u);
    EXPECT_EQ(sdk().loadsRequested("interstitial"), 0);
    AdNetworkInterstitial();
    ads->ShowVideoAdOnTimerFixed("Level");
    Frames(2);
    EXPECT_EQ(AdmobAdsManager::AdPlacement, "1GBDevice");
    EXPECT_TRUE(overlay().showingAd());
    // A shown interstitial is used up, so an empty stock tells which network's ad is on screen.
    EXPECT_FALSE(m->HasInterstitialAvailable()) << "the ad network's interstitial showed";
}

TEST_F(MediationTest, FirstBannerStaysHiddenAndEachEdgeHidesWhatItShows) {
    m = &MakeManager();
    m->UseMediationBanner = true;
    Make();
    EXPECT_TRUE(sdk().bannerLoaded());
    EXPECT_FALSE(sdk().bannerVisible()) << "the first banner shows before it is asked for";
    EXPECT_FALSE(init->isShowing);
    // Gives the mediation banner the bottom edge. From here the top calls must leave it alone:
    // ShowBannerTop does not bring it up and HideBannerTop does not take it down, while the bottom
    // pair does both.
    AdsManager::IsMediationBottomBanner = true;
    ads->ShowBannerTop();  // the top edge is the ad network's now
    EXPECT_FALSE(sdk().bannerVisible());
    ads->ShowBannerBottom();
    EXPECT_TRUE(sdk().bannerVisible());
    ads->HideBannerTop();
    EXPECT_TRUE(sdk().bannerVisible());
    ads->HideBannerBottom();
    EXPECT_FALSE(sdk().bannerVisible());
    // Later loads show at once while the game wants the banner.
    ads->ShowMediationBanner();
    // The very first load stayed hidden because nobody had asked for the banner. After
    // ShowMediationBanner the wish is remembered, so this reload appears without another show
    // call.
    init->LoadBanner();
    Frames(3);
    EXPECT_TRUE(sdk().bannerVisible());
    AdmobAdsManager::Reviewbool = true;
    // Hides the banner first, so that the ShowBanner call after it is what review mode has to
    // stop; hiding still works in that mode.
    init->HideBanner();
    init->ShowBanner();
    EXPECT_FALSE(sdk().bannerVisible()) << "a banner in review mode";
}

TEST_F(MediationTest, InterstitialCloseOrderReloadAndAppOpenBlock) {
    Make();
    ASSERT_TRUE(inter->IsInterstitialAvailable());
    std::vector<std::string> order;
    m->OnInterstitialAdClose.AddListener(listener, [&] { order.push_back("close"); });
    m->OnAdDismissed.AddListener(listener, [&] { order.push_back("dismissed"); });
    ads->ShowMediationInterstitial("Menu");
    // Checked before a frame has passed: the block has to be in place by the time the ad opens, or
    // an app-open ad could come up around it.
    EXPECT_TRUE(AdmobAdsManager::blockAppOpen);
    EXPECT_TRUE(panel->activeSelf());
    Frames(2);
    EXPECT_TRUE(overlay().showingAd());
    WatchAndClose();
    EXPECT_EQ(order, (std::vector<std::string>{"close", "dismissed"}));
    EXPECT_FALSE(panel->activeSelf());
    // One load from the start-up and one from the close.
    EXPECT_EQ(sdk().loadsRequested("interstitial"), 2) << "no new load on close";
    // The block outlasts the close by about a second: it still holds after 0.5 s and is gone after
    // 0.5 + 0.6 = 1.1 s.
    Seconds(0.5);
    EXPECT_TRUE(AdmobAdsManager::blockAppOpen);
    Seconds(0.6);
    EXPECT_FALSE(AdmobAdsManager::blockAppOpen);
    for (const char* name : {"Mediation__Menu", "interstitial_Menu", "Interstitial", "ad_revenue"})
        EXPECT_TRUE(Find(name)) << name;
    const AdAnalyticsCall* show = GameAd("show");
    ASSERT_TRUE(show);
    EXPECT_EQ(Text(*show, "sdk"), "mediation");
    // The placement is reported in lower case, "Menu" as "menu", while the event names checked
    // above keep its capital.
    EXPECT_EQ(Text(*show, "placement"), "menu");
}

// The wave size of the latest level goes with every interstitial of either network,
// also with one opened in the menu once the hunting scene is gone.
TEST_F(MediationTest, AnInterstitialAfterTheLevelIsGoneReportsItsWaveSize) {
    Make();
    AdNetworkInterstitial();
    auto data = std::make_shared<GameData>(GameData::Authored());
    // The expected label is built from this value: 5 becomes "Lvl5".
    data->MaxPigs = 5;
    engine::GameObject& flow = scene().Create("LevelFlow");
    flow.AddComponent<LevelManager>().gameData = data;
    // The object goes away during the next frame, and with it LevelManager::Instance. The wave
    // size must therefore have been kept somewhere that outlives the level.
    engine::Destroy(flow);
    Frames(1);
    ASSERT_FALSE(LevelManager::Instance);
    for (const bool mediationRoute : {true, false}) {
        // Without this, Find could return the "extras" call of the first route while the second is
        // being checked.
        sent.clear();
        if (mediationRoute)
            ads->ShowMediationInterstitial("Menu");
        else
            m->ShowInterstitial();
        Frames(2);
        ASSERT_TRUE(overlay().showingAd()) << mediationRoute;
        const AdAnalyticsCall* extras = Find("extras");
        ASSERT_NE(extras, nullptr) << mediationRoute;
        EXPECT_EQ(Text(*extras, "first"), "Interstitial");
        EXPECT_EQ(Text(*extras, "second"), "Lvl5");
        WatchAndClose();
    }
}

// The ad-network manager's start subscribes game analytics to the mediation network's
// impressions, once however many copies of the manager start; a mediation interstitial
// shown afterwards reaches the game analytics journal.
TEST_F(MediationTest, ManagerStartSubscribesGameAnalyticsToImpressionsOnce) {
    Make();
    // A second manager starting in the same scene must not add another subscription; the journal
    // below has to hold exactly one.
    scene().Create("LateCopy").AddComponent<AdmobAdsManager>();
    Frames(2);
    ads->ShowMediationInterstitial("Menu");
    Frames(2);
    WatchAndClose();
    auto* game =
        dynamic_cast<services::LocalGameplayAnalytics*>(services::GameplayAnalytics::Instance());
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->subscribedToMediationImpressions());
    int subscriptions = 0;
    const services::AnalyticsRecord* impression = nullptr;
    for (const auto& r : game->journal()->records()) {
        if (r.kind == "subscription") ++subscriptions;
        // Keeps the last impression found, while subscriptions are counted over the whole journal.
        if (r.kind == "impression") impression = &r;
    }
    EXPECT_EQ(subscriptions, 1);
    ASSERT_NE(impression, nullptr) << "the impression of the shown interstitial is kept";
    EXPECT_EQ(impression->Find("ad_unit")->value,
              services::AnalyticsParameter::Value("interstitial"));
}

// One combination of system and connectivity with the network expected to serve the ad. Being
// offline matters only on a phone: the Linux case without internet still uses mediation.
struct GateCase {
    const char* name;
    const char* os;
    bool internet;
    bool mediationShows;
};

class ConnectivityGateTest : public MediationTest,
                             public ::testing::WithParamInterface<GateCase> {};

TEST_P(ConnectivityGateTest, OnlyAPhoneWithoutConnectivityTakesTheAdNetworksInterstitial) {
    const GateCase& c = GetParam();
    eng.platform().SetOperatingSystem(c.os);
    Make();
    AdNetworkInterstitial();
    // Written after Make, directly before the show, so the case's value is the one the route
    // reads.
    ads->isInternetAvailable = c.internet;
    ads->ShowMediationInterstitial("Menu");
    Frames(2);
    EXPECT_TRUE(overlay().showingAd());
    // Both networks start with one interstitial ready, and showing one uses it up. The network
    // left without an ad is the one that showed. This has to be read before the ad is closed,
    // because closing a mediation interstitial loads a new one.
    EXPECT_EQ(sdk().IsInterstitialReady(), !c.mediationShows);
    EXPECT_EQ(m->HasInterstitialAvailable(), c.mediationShows);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, ConnectivityGateTest,
    ::testing::Values(GateCase{"PhoneOffline", "Android OS 13 / API-33", false, false},
                      GateCase{"PhoneOnline", "Android OS 13 / API-33", true, true},
                      GateCase{"DesktopOffline", "Linux 6.1.0 x86_64", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediationTest, FailedShowFallsBackAndItsUnblockWaitsForTheFallbackToClose) {
    // The failure is configured before Make because the start-up already loads the first
    // interstitial.
    MediationUnit("interstitial", {{"showFails", true}});
    Make();
    // Without a ready ad here the failed show would have nothing to fall back on.
    AdNetworkInterstitial();
    ads->ShowMediationInterstitial("Menu");
    Frames(3);
    ASSERT_TRUE(overlay().showingAd()) << "the ad network's interstitial stands in";
    EXPECT_TRUE(panel->activeSelf());
    // A failed show also plans to lift the block about a second later. At 1.5 s that moment has
    // passed with the fallback ad still open, so the block must hold until that ad closes, and 1.1
    // s after the close it must be gone.
    Seconds(1.5);  // past the failed show's unblock
    EXPECT_TRUE(AdmobAdsManager::blockAppOpen) << "unblocked under the fallback ad";
    ASSERT_TRUE(GameAd("failedShow"));
    CloseAd();
    Frames(2);
    EXPECT_FALSE(panel->activeSelf());
    Seconds(1.1);
    EXPECT_FALSE(AdmobAdsManager::blockAppOpen);
}

TEST_F(MediationTest, RewardedVideoGrantsTheRewardThenDismisses) {
    Make();
    ASSERT_TRUE(rewarded->IsRewardedAvailable()) << "the SDK loads it by itself";
    std::vector<std::string> order;
    EventManager::Instance->onRewardedVedio.AddListener(listener,
                                                        [&] { order.push_back("reward"); });
    m->OnRewardedVideoCompleted.AddListener(listener, [&] { order.push_back("completed"); });
    m->OnAdDismissed.AddListener(listener, [&] { order.push_back("dismissed"); });
    ads->ShowRewardedVideo("Level2");
    EXPECT_TRUE(AdmobAdsManager::blockAppOpen);
    Frames(2);
    ASSERT_TRUE(overlay().showingAd());
    // Longer than the default, so that the video counts as watched and the reward is granted.
    WatchAndClose(2.5);
    // The order matters to listeners: the reward is granted before the completion is announced,
    // and the dismissal comes last, when both are done.
    EXPECT_EQ(order, (std::vector<std::string>{"reward", "completed", "dismissed"}));
    for (const char* name : {"rewarded_video_Level2", "rewarded_video", "RewardedVideo"})
        EXPECT_TRUE(Find(name)) << name;
    const AdAnalyticsCall* reward = GameAd("rewardReceived");
    ASSERT_TRUE(reward);
    EXPECT_EQ(Text(*reward, "sdk"), "mediation");
    Seconds(1.1);
    EXPECT_FALSE(AdmobAdsManager::blockAppOpen);
}

TEST_F(MediationTest, RewardedVideoThatFailsToShowFallsBackToTheAdNetwork) {
    MediationUnit("rewarded_video", {{"showFails", true}});
    Make();
    m->RequestRewardedVideoHigh();
    Frames(4);
    ASSERT_TRUE(m->IsRewardedVideoAvaialable());
    ads->ShowRewardedVideo("Level2");
    Frames(3);
    const AdAnalyticsCall* failed = GameAd("failedShow");
    ASSERT_TRUE(failed);
    // The failure is reported under the mediation network's name, although the ad that finally
    // shows belongs to the ad network.
    EXPECT_EQ(Text(*failed, "sdk"), "mediation");
    EXPECT_TRUE(overlay().showingAd()) << "the ad network's rewarded ad stands in";
}

// One impression as the SDK would report it. `data` false passes a null pointer instead of the
// record, and an empty `revenue` stands for a record without a price; neither may send a report.
struct ImpressionCase {
    const char* name;
    bool data;
    const char* adUnit;
    std::optional<double> revenue;
    std::optional<double> adType;  // the revenue report's, empty for none
};

class ImpressionTest : public MediationTest,
                       public ::testing::WithParamInterface<ImpressionCase> {};

TEST_P(ImpressionTest, ReportsWithRevenueOnly) {
    const ImpressionCase& c = GetParam();
    // Leaves the SDK unstarted and calls the handler directly, so after the clear below `sent`
    // holds nothing but this one impression's reports.
    Make(false);
    sent.clear();
    const MediationAdInfo info{c.adUnit, "net", "inst", c.revenue};
    inter->ImpressionSuccessEvent(c.data ? &info : nullptr);
    if (!c.revenue || !c.data) {
        EXPECT_TRUE(sent.empty());
        return;
    }
    const AdAnalyticsCall* impression = Find("ad_impression");
    ASSERT_TRUE(impression);
    std::vector<std::string> keys;
    // Collected in the order they were added, because the comparison checks the sequence of the
    // parameters as well as their names.
    for (const auto& [k, v] : impression->params) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                              "ad_format", "currency", "value"}));
    EXPECT_EQ(Text(*impression, "ad_platform"), "Mediation");
    EXPECT_EQ(Text(*impression, "ad_format"), c.adUnit);
    EXPECT_EQ(std::get<double>(*impression->Param("value")), *c.revenue);
    // Three events go out in this order, the last named after the ad unit: "rewarded_video" gives
    // ad_impression, Interstitial_1, rewarded_video. The middle name is the same for every unit.
    EXPECT_EQ(Names(AdAnalyticsCall::Service::Events),
              (std::vector<std::string>{"ad_impression", "Interstitial_1", c.adUnit}));
    const AdAnalyticsCall* revenue = Find("ad_revenue");
    ASSERT_TRUE(revenue);
    const auto* type = revenue->Param("ad_type");
    // "banner" is reported as 1 and "rewarded_video" as 2. A unit that is not recognised, such as
    // "offerwall", must leave the parameter out altogether, which appears here as an empty
    // optional.
    EXPECT_EQ(type ? std::optional<double>(std::get<double>(*type)) : std::nullopt, c.adType);
    EXPECT_EQ(Text(*revenue, "currency"), "USD");
    EXPECT_EQ(Text(*revenue, "ad_unit_id"), "inst");
}

INSTANTIATE_TEST_SUITE_P(
    Units, ImpressionTest,
    ::testing::Values(ImpressionCase{"Banner", true, "banner", 0.5, 1.0},
                      ImpressionCase{"Rewarded", true, "rewarded_video", 0.25, 2.0},
                      ImpressionCase{"UnknownUnit", true, "offerwall", 0.1, std::nullopt},
                      ImpressionCase{"NoRevenue", true, "interstitial", std::nullopt, 3.0},
                      ImpressionCase{"NoData", false, "interstitial", 0.1, 3.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediationTest, PluginVersionLabelAndTheSecondStartUp) {
    eng.config().Set("mediation.pluginVersion", "7.7.1");
    // Nothing hands this label to the version script, so the two can meet only through the scene.
    engine::GameObject& label = scene().Create("PluginVersionText");
    auto& text = label.AddComponent<engine::Text>();
    scene().Create("Version").AddComponent<GetPluginVersionScript>();
    // A separate way to start the SDK that does without MediationInitialization. It subscribes to
    // the legacy banner event and turns on client-side callbacks, but passes no consent.
    auto& start = scene().Create("MyAppStart").AddComponent<MyAppStart>();
    start.appKey = "0000beef";
    Frames(3);
    EXPECT_EQ(text.text, "7.7.1");
    EXPECT_TRUE(sdk().initialized());
    EXPECT_TRUE(sdk().clientSideCallbacks());
    EXPECT_FALSE(sdk().consentSet()) << "this start-up sets no consent flag";
    EXPECT_EQ(sdk().OnLegacyBannerLoaded.ListenerCount(), 1u);
}

}  // namespace
