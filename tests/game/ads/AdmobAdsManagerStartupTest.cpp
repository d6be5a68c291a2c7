/*
 * Runs the ad manager frame by frame through consent, the start of the SDK and the life of its
 * app-open ad. The start-up tests set the consent values before they create the manager; the
 * others begin with an app-open ad already loaded and imitate leaving the game and coming back.
 * Results are read from the overlay, which tells what is on screen, and from the network's ordered
 * request list. Both change only as time is advanced, so frames or seconds have to pass between an
 * action and its check.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/ads/AdmobAdsManager.h"
#include "game/menu/MainMenu.h"
#include "support/AdsFixture.h"

namespace {

class StartupTest : public adstest::AdsTest {
protected:
    // The SDK starts two seconds (scaled) after the consent flow allows it.
    bool StartsAfterTwoSeconds(AdmobAdsManager& m) {
        // At 1.8 s the SDK must still be off and at 1.8 + 0.4 = 2.2 s it must be on. Frames run
        // between the consent answer and this call use up part of the 0.2 s margin of the first
        // check.
        Seconds(1.8);
        if (m.initialised()) return false;
        Seconds(0.4);
        return m.initialised();
    }
};

TEST_F(StartupTest, ObtainedConsentWithAFormLoadsItUnshownAndStartsTheSdk) {
    eng.config().Set("consent.status", "obtained");
    AdmobAdsManager& m = MakeManager(true);
    Frames(3);
    EXPECT_FALSE(overlay().busy()) << "the form is loaded, not shown";
    EXPECT_TRUE(StartsAfterTwoSeconds(m));
}

TEST_F(StartupTest, RequiredConsentShowsTheFormUntilAnswered) {
    eng.config().Set("consent.status", "required");
    // Keeps the status at "required" after an answer, so declining leads back to the form. It is
    // cleared before the accept below, which then ends the loop.
    eng.config().Set("consent.staysRequired", true);
    AdmobAdsManager& m = MakeManager(true);
    Frames(3);
    ASSERT_TRUE(overlay().showingConsent());
    Click(overlay().declineButton());
    Frames(3);
    EXPECT_TRUE(overlay().showingConsent()) << "still required: asked again after the dismissal";

    eng.config().Set("consent.staysRequired", false);
    Click(overlay().acceptButton());
    Frames(3);
    EXPECT_FALSE(overlay().busy());
    EXPECT_TRUE(StartsAfterTwoSeconds(m));
}

TEST_F(StartupTest, ConsentUpdateFailureKeepsTheNetworkOffForTheRun) {
    eng.config().Set("consent.updateError", "offline");
    AdmobAdsManager& m = MakeManager(true);
    // Well past the two-second start delay, so a start that ignored the failed update would be
    // caught here.
    Seconds(5.0);
    EXPECT_FALSE(m.initialised());
    EXPECT_TRUE(network().requests().empty());
}

TEST_F(StartupTest, SdkStartLoadsTheAppOpenAdAndShowsItAtColdStart) {
    AdmobAdsManager& m = MakeManager(true);
    m.UseAppOpen = true;
    Seconds(2.5);
    ASSERT_TRUE(m.initialised());
    EXPECT_TRUE(overlay().showingAd());
    EXPECT_TRUE(AdmobAdsManager::firstAppopen);
    EXPECT_FALSE(MainMenu::showad) << "the menu skips its next interstitial once";
    std::vector<std::string> requested = RequestedSince(0);
    // The argument is an index into all requests so far: 0 takes them from the first one, and the
    // 2 used below skips exactly these two.
    EXPECT_EQ(requested, (std::vector<std::string>{"ao", "ih"}));
    // The rewarded request waits 5 s of game time, and the game's time stands still
    // under the app-open ad: it comes after the ad, not beneath it.
    auto rewarded = [this] {
        const std::vector<std::string> since = RequestedSince(2);
        return std::count(since.begin(), since.end(), "rh");
    };
    Seconds(6.0);
    EXPECT_EQ(rewarded(), 0) << "game time ran under the ad";
    CloseAd();
    EXPECT_EQ(RequestedSince(2), (std::vector<std::string>{"ao"})) << "the next app-open ad";
    Seconds(4.0);
    EXPECT_EQ(rewarded(), 0) << "rewarded before 5 s of game time";
    Seconds(1.5);
    EXPECT_EQ(rewarded(), 1) << "rewarded 5 s of game time after the start";
}

class AppOpenTest : public adstest::AdsTest {
protected:
    AdmobAdsManager& Stored() {
        AdmobAdsManager::firstAppopen = true;  // the menu came first: the ad waits for a resume
        AdmobAdsManager& m = MakeManager();
        m.UseAppOpen = true;
        m.LoadOpenApp();
        Frames(2);
        return m;
    }
    // Each notification gets its own frame, so the pause is handled before the return and an ad
    // opened by the return can reach the overlay.
    void Resume() {
        eng.platform().NotifyPause(true);
        Frames(1);
        eng.platform().NotifyPause(false);
        Frames(1);
    }
};

TEST_F(AppOpenTest, ShownOnResumeButNotTwice) {
    AdmobAdsManager& m = Stored();
    EXPECT_FALSE(overlay().busy());
    m.ShowAppOpenAdIfAvailable();
    // Comes before a frame has passed, while the first show is still pending. The single hide
    // counted below proves that only one ad was opened.
    m.ShowAppOpenAdIfAvailable();
    Frames(2);
    EXPECT_TRUE(overlay().showingAd());
    int hides = 0;
    m.OnAppOpenHide.AddListener(listener, [&hides] { ++hides; });
    Seconds(1.0);
    CloseAd();
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(network().requests().back().unitId, "ao") << "the next one loads at once";
    Frames(2);
    Resume();
    EXPECT_TRUE(overlay().showingAd());
}

TEST_F(AppOpenTest, ExpiredAdIsDroppedAndReplaced) {
    AdmobAdsManager& m = Stored();
    // True means that the stored ad can still be used; it turns false once more than TIMEOUT has
    // passed.
    EXPECT_TRUE(m.IsAppOpenAdTimedOut());
    eng.Frame(AdmobAdsManager::TIMEOUT + 1.0);
    EXPECT_FALSE(m.IsAppOpenAdTimedOut());
    const size_t before = network().requests().size();
    Resume();
    EXPECT_FALSE(overlay().busy());
    EXPECT_EQ(RequestedSince(before), (std::vector<std::string>{"ao"}));
    Frames(2);
    Resume();
    EXPECT_TRUE(overlay().showingAd()) << "the fresh ad serves the next return";
}

TEST_F(AppOpenTest, NoAppOpenWithinASecondOfAnInterstitialClose) {
    AdmobAdsManager& m = Stored();
    m.RequestInterstitialHigh();
    Frames(2);
    m.ShowInterstitial();
    Seconds(1.1);
    CloseAd();
    // Only two frames after the close, so still inside the one-second window; the 1.1 s further
    // down leads out of it.
    Resume();
    EXPECT_FALSE(overlay().busy());
    Seconds(1.1);
    Resume();
    EXPECT_TRUE(overlay().showingAd());
}

TEST_F(AppOpenTest, FailedShowEndsAppOpenAdsForTheRun) {
    Unit("ao", {{"showFails", true}});
    AdmobAdsManager& m = Stored();
    // Taken after the load in Stored(), so a single further request after the failed show would
    // break the last check.
    const size_t before = network().requests().size();
    m.ShowAppOpenAdIfAvailable();
    Frames(2);
    EXPECT_TRUE(MainMenu::showad);
    Resume();
    Seconds(2.0);
    EXPECT_FALSE(overlay().busy());
    EXPECT_TRUE(RequestedSince(before).empty());
}

}  // namespace
