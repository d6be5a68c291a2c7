/*
 * Drives the mediation network through start-up, loading, showing and closing ads on a headless
 * engine, then compares the callbacks it raised. A test sets how an ad unit answers through the
 * config, starts the SDK, asks for a load and steps frames until the answer arrives. Full-screen
 * ads then go up on the shared overlay, where a simulated click closes them. Callbacks end up as
 * strings in one list, so their order across ad kinds can be checked. Calling Watch before or
 * after Started decides whether the rewarded video loaded at start-up appears in that list.
 */
#include "services/mediation/MediationNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "services/analytics/AnalyticsJournal.h"
#include "services/analytics/LocalGameplayAnalytics.h"
#include "support/AdNetworkFixture.h"

namespace {

using services::MediationAdInfo;
using services::MediationBannerPosition;
using services::MediationBannerSize;
using services::MediationError;
using services::MediationNetwork;

class MediationNetworkTest : public adstest::AdNetworkFixture {
protected:
    // The time scale is static state that can outlast a test's engine. The rewarded video test
    // sets it to 0.5, which the next test must not inherit.
    ~MediationNetworkTest() override { engine::Time::SetTimeScale(1.0f); }

    MediationNetwork& sdk() { return mediation(); }
    // Init takes effect on a later frame, hence the two frames before the check. The SDK also
    // loads its first rewarded video in that time, so tests that call Watch afterwards do not see
    // its "available" entry.
    MediationNetwork& Started() {
        sdk().Init("1a2b3c4d");
        Frames(2);
        EXPECT_TRUE(sdk().initialized());
        return sdk();
    }
    // Every callback in the order it arrives, with what it carried.
    void Watch() {
        MediationNetwork& s = sdk();
        // The returned lambda outlives this factory call, so it holds `what` by value; the pointer
        // stays good because the callers pass string literals.
        auto info = [this](const char* what) {
            return [this, what](const MediationAdInfo& i) {
                seen.push_back(std::string(what) + " " + i.adUnit);
            };
        };
        // The ad info is dropped here, so a "show failed" entry does not tell an interstitial from
        // a rewarded video.
        auto error = [this](const char* what) {
            return [this, what](const MediationError& e, const MediationAdInfo&) {
                seen.push_back(std::string(what) + ": " + e.description);
            };
        };
        s.OnInterstitialReady.AddListener(listener, info("ready"));
        s.OnInterstitialLoadFailed.AddListener(listener, [this](const MediationError& e) {
            seen.push_back("load failed: " + e.description);
        });
        s.OnInterstitialOpened.AddListener(listener, info("opened"));
        s.OnInterstitialShowSucceeded.AddListener(listener, info("succeeded"));
        s.OnInterstitialShowFailed.AddListener(listener, error("show failed"));
        s.OnInterstitialClosed.AddListener(listener, info("closed"));
        s.OnRewardedVideoAvailable.AddListener(listener, info("available"));
        // Shares the "opened" label with interstitials; the ad unit appended by `info` tells them
        // apart, as in "opened rewarded_video".
        s.OnRewardedVideoOpened.AddListener(listener, info("opened"));
        s.OnRewardedVideoRewarded.AddListener(
            listener, [this](const services::MediationPlacement& p, const MediationAdInfo&) {
                seen.push_back("rewarded " + p.name);
            });
        s.OnRewardedVideoClosed.AddListener(listener, info("closed"));
        s.OnRewardedVideoShowFailed.AddListener(listener, error("show failed"));
        s.OnBannerLoaded.AddListener(listener, info("banner loaded"));
        s.OnBannerLoadFailed.AddListener(listener, [this](const MediationError& e) {
            seen.push_back("banner failed: " + e.description);
        });
        s.OnImpressionDataReady.AddListener(listener, [this](const MediationAdInfo* i) {
            // Copied whole, so a test can still read the network, instance and revenue once the
            // callback has returned.
            impressions.push_back(*i);
            seen.push_back("impression " + i->adUnit);
        });
    }
    std::vector<std::string> seen;
    std::vector<MediationAdInfo> impressions;
};

TEST_F(MediationNetworkTest, StartsOnceWithAValidKeyAndThenLoadsItsOwnRewardedVideo) {
    Watch();
    // Each key breaks the form in one way: empty, upper case, seven characters, nine characters,
    // or a letter past f. The accepted keys here are eight lower-case hex digits.
    for (const char* bad : {"", "1A2B3C4D", "1a2b3c4", "1a2b3c4dd", "1a2b3c4g"}) {
        sdk().Init(bad);
        Frames(2);
        EXPECT_FALSE(sdk().initialized()) << "key \"" << bad << "\"";
    }
    sdk().LoadInterstitial();
    Frames(2);
    // A single entry also shows that the refused keys raised none of the watched callbacks. ASSERT
    // stops the test before `seen[0]` could index an empty list.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("needs Init first"), std::string::npos) << seen[0];

    seen.clear();
    sdk().Init("0123abcd");
    EXPECT_FALSE(sdk().initialized()) << "started inside the call";
    Frames(3);
    EXPECT_TRUE(sdk().initialized());
    EXPECT_TRUE(sdk().IsRewardedVideoAvailable());
    EXPECT_EQ(seen, (std::vector<std::string>{"available rewarded_video"}));
    sdk().Init("0123abcd");
    Frames(3);
    // Still the one load made at start-up; a restart would have asked for another.
    EXPECT_EQ(sdk().loadsRequested("rewarded_video"), 1) << "a second start restarted the SDK";
}

TEST_F(MediationNetworkTest, InterstitialLoadsShowsOnTheOverlayAndReportsItsImpression) {
    MediationUnit("interstitial", {{"revenue", 0.25}, {"adNetwork", "net"}, {"instanceName", "A"}});
    Started();
    Watch();
    sdk().LoadInterstitial();
    EXPECT_TRUE(seen.empty()) << "the answer arrived inside the call";
    Frames(2);
    ASSERT_TRUE(sdk().IsInterstitialReady());
    sdk().ShowInterstitial("Menu");
    EXPECT_TRUE(overlay().showingAd());
    EXPECT_FALSE(sdk().IsInterstitialReady()) << "one ad shows once";
    Frames(2);
    // Two frames plus the three that the click takes are about 0.08 s, well inside the fixture's 1
    // s countdown.
    CloseAd();  // during the countdown: an interstitial cannot be closed yet
    EXPECT_TRUE(overlay().showingAd());
    // 24 frames of 0.05 s carry the ad past its 1 s countdown, so the next click closes it.
    Seconds(1.2);
    CloseAd();
    Frames(2);
    EXPECT_FALSE(overlay().showingAd());
    EXPECT_EQ(seen, (std::vector<std::string>{"ready interstitial", "opened interstitial",
                                              "succeeded interstitial", "impression interstitial",
                                              "closed interstitial"}));
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].adNetwork, "net");
    EXPECT_EQ(impressions[0].instanceName, "A");
    EXPECT_EQ(impressions[0].revenue, 0.25);
}

TEST_F(MediationNetworkTest, GameAnalyticsKeepsImpressionsOnceSubscribed) {
    MediationUnit("interstitial", {{"revenue", nullptr}});
    auto& game = scene().Create("game").AddComponent<services::LocalGameplayAnalytics>();
    game.Initialize();
    Started();
    // Dismiss takes the ad down without waiting for the countdown. The overlay has to be free
    // again, or the second show would fail.
    auto showOne = [this] {
        sdk().LoadInterstitial();
        Frames(2);
        sdk().ShowInterstitial();
        Frames(2);
        overlay().Dismiss();
    };
    showOne();
    game.SubscribeMediationImpressions();
    showOne();
    std::vector<const services::AnalyticsRecord*> kept;
    for (const auto& r : game.journal()->records())
        if (r.kind == "impression") kept.push_back(&r);
    ASSERT_EQ(kept.size(), 1u) << "an impression before the subscription was kept";
    EXPECT_EQ(kept[0]->Find("ad_unit")->value, services::AnalyticsParameter::Value("interstitial"));
    // The null revenue is kept as an empty value, not as 0, so an unknown price stays distinct
    // from a free impression.
    EXPECT_EQ(kept[0]->Find("revenue")->value, services::AnalyticsParameter::Value());
}

TEST_F(MediationNetworkTest, FailuresAnswerWithTheirErrors) {
    Started();
    Watch();
    sdk().ShowInterstitial();  // nothing loaded
    // Fill 0 makes the load fail, and the "error" text comes back unchanged as the description.
    MediationUnit("interstitial", {{"fill", 0}, {"error", "Nothing to serve."}});
    sdk().LoadInterstitial();
    Frames(2);
    // This time the load succeeds and the failure waits until the show, which is why "ready" comes
    // before the second "show failed".
    MediationUnit("interstitial", {{"showFails", true}});
    sdk().LoadInterstitial();
    Frames(2);
    sdk().ShowInterstitial();
    Frames(2);
    EXPECT_FALSE(overlay().showingAd());
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "show failed: No interstitial is ready; load one first.");
    EXPECT_EQ(seen[1], "load failed: Nothing to serve.");
    EXPECT_EQ(seen[2], "ready interstitial");
    EXPECT_NE(seen[3].find("show failed: The ad could not be shown"), std::string::npos);

    // A second full-screen ad while one is up fails to show and keeps its ad.
    MediationUnit("interstitial", {});
    sdk().LoadInterstitial();
    Frames(2);
    seen.clear();
    // No load call is needed: the SDK fetched this video itself at start-up. It takes the overlay
    // first, so the interstitial finds it occupied.
    sdk().ShowRewardedVideo();
    sdk().ShowInterstitial();
    Frames(2);
    // Unlike a successful show, which uses the ad up, the refused one leaves it ready for another
    // try.
    EXPECT_TRUE(sdk().IsInterstitialReady());
    EXPECT_EQ(seen.back(), "show failed: Another full-screen ad is on screen.");
}

TEST_F(MediationNetworkTest, RewardedVideoRewardsAfterTheCountdownAndLoadsTheNextItself) {
    Started();
    Watch();
    sdk().SetPauseGameWhileShowing(true);
    engine::Time::SetTimeScale(0.5f);
    sdk().ShowRewardedVideo("Continue");
    EXPECT_TRUE(engine::Time::held()) << "the game goes on under the ad";
    // 50 frames of 0.05 s pass the 2 s rewarded countdown even though the scale is 0.5 and time is
    // held, so the countdown cannot depend on game time.
    Seconds(2.5);
    CloseAd();
    Frames(2);
    EXPECT_FALSE(engine::Time::held());
    EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "the time scale before the ad is kept";
    // The closing "available" entry is the next video, which the SDK loaded without being asked.
    EXPECT_EQ(seen, (std::vector<std::string>{"opened rewarded_video", "impression rewarded_video",
                                              "rewarded Continue", "closed rewarded_video",
                                              "available rewarded_video"}));
    // Closed early: no reward.
    seen.clear();
    // The close comes after about five frames, 0.08 s into a 2 s countdown. A rewarded video,
    // unlike an interstitial, does close that early.
    sdk().ShowRewardedVideo("Continue");
    Frames(2);
    CloseAd();
    Frames(2);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "rewarded Continue"), 0);
    // One load at start-up and one after each of the two shows, so giving up the reward still
    // brings the next video.
    EXPECT_EQ(sdk().loadsRequested("rewarded_video"), 3);
}

TEST_F(MediationNetworkTest, FailedRewardedLoadsAreRetriedByTheSdk) {
    // Both settings must be in place before the start, because the first rewarded load happens
    // there.
    eng.config().Set("mediation.rewardedRetry", 1.0);
    MediationUnit("rewarded_video", {{"fill", 0}});
    Started();
    EXPECT_FALSE(sdk().IsRewardedVideoAvailable());
    MediationUnit("rewarded_video", {});
    // 1.2 s covers one retry interval of 1 s but not two, hence exactly two loads: the failed one
    // and its retry.
    Seconds(1.2);
    EXPECT_TRUE(sdk().IsRewardedVideoAvailable());
    EXPECT_EQ(sdk().loadsRequested("rewarded_video"), 2);
}

TEST_F(MediationNetworkTest, BannerShowsAtItsEdgeUntilHiddenAndPaysOncePerLoad) {
    MediationUnit("banner", {{"revenue", nullptr}});
    Started();
    Watch();
    MediationBannerSize size = MediationBannerSize::Standard();
    size.SetAdaptive(true);
    sdk().LoadBanner(size, MediationBannerPosition::Top);
    Frames(3);
    const auto id = sdk().bannerStripId();
    ASSERT_TRUE(overlay().stripShown(id));
    EXPECT_EQ(overlay().stripRect(id).y, 0.0f);
    EXPECT_EQ(overlay().stripRect(id).width, 1280.0f) << "adaptive spans the screen";
    sdk().HideBanner();
    EXPECT_FALSE(overlay().stripShown(id));
    sdk().DisplayBanner();
    Frames(2);
    EXPECT_TRUE(overlay().stripShown(id));
    // Hiding and displaying again adds no entry, because the impression belongs to the load and
    // not to each appearance.
    EXPECT_EQ(seen, (std::vector<std::string>{"banner loaded banner", "impression banner"}));
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_FALSE(impressions[0].revenue) << "a network that did not say earns no value";

    // A reload at the bottom replaces it; one destroyed while loading never comes.
    sdk().SetManual(true);
    // In manual mode the load stays pending until ResolveLoad, which lets the test look at the
    // strip between request and answer.
    sdk().LoadBanner(size, MediationBannerPosition::Bottom);
    EXPECT_FALSE(overlay().stripShown(id)) << "the replaced banner stays up";
    ASSERT_EQ(sdk().pendingLoads().size(), 1u);
    ASSERT_TRUE(sdk().ResolveLoad("banner", true));
    Frames(3);
    // The strip is 50 high on a 720 high screen, so its top edge sits at 670. The same strip id
    // serves the reloaded banner.
    EXPECT_EQ(overlay().stripRect(id).y, 720.0f - 50.0f);
    sdk().LoadBanner(size, MediationBannerPosition::Top);
    sdk().DestroyBanner();
    // Destroying the banner leaves its load pending, so it can still be resolved; the late ad is
    // then discarded.
    ASSERT_TRUE(sdk().ResolveLoad("banner", true));
    Frames(3);
    EXPECT_FALSE(sdk().bannerLoaded());
    EXPECT_FALSE(overlay().stripShown(id));
    // One impression for the first banner and one for the bottom reload; the destroyed load adds
    // none.
    EXPECT_EQ(impressions.size(), 2u);
}

TEST_F(MediationNetworkTest, DemandOnlyAdsAreKeptPerInstanceId) {
    Started();
    std::vector<std::string> results;
    sdk().OnDemandOnly.AddListener(listener, [&](const services::MediationDemandOnlyResult& r) {
        results.push_back(r.instanceId + (r.rewarded ? " rewarded " : " interstitial ") +
                          std::to_string(static_cast<int>(r.kind)));
    });
    sdk().LoadDemandOnlyInterstitial("0");
    sdk().LoadDemandOnlyRewardedVideo("7");
    Frames(2);
    EXPECT_TRUE(sdk().IsDemandOnlyInterstitialReady("0"));
    EXPECT_FALSE(sdk().IsDemandOnlyInterstitialReady("7"));
    EXPECT_TRUE(sdk().IsDemandOnlyRewardedVideoAvailable("7"));
    // Id "7" holds a loaded rewarded video, yet this fails: the two ad kinds are kept apart even
    // under the same id.
    sdk().ShowDemandOnlyInterstitial("7");  // no such interstitial
    sdk().ShowDemandOnlyRewardedVideo("7");
    Seconds(2.5);
    CloseAd();
    Frames(2);
    using K = services::MediationDemandOnlyResult::Kind;
    // Builds the expected text from the enum's names, so the test does not depend on their numeric
    // values.
    auto r = [](const char* head, K k) { return std::string(head) + std::to_string(int(k)); };
    EXPECT_EQ(results, (std::vector<std::string>{
                           r("0 interstitial ", K::Loaded), r("7 rewarded ", K::Loaded),
                           r("7 interstitial ", K::ShowFailed), r("7 rewarded ", K::Opened),
                           r("7 rewarded ", K::Rewarded), r("7 rewarded ", K::Closed)}));
}

}  // namespace
