/*
 * Checks a banner slot from request to screen: the fallback through its High, Medium and Low
 * units, showing and hiding, and the events it raises through the manager. The fixture records
 * show, hide and loaded events in one list, so tests can compare their exact order as well as
 * their number. Whether a strip is really visible is asked of the overlay by view id, apart from
 * the slot's own isShowing flag. Loads answer some frames after the request, or on command when
 * the network is set to manual.
 */
#include "game/ads/AdmobBanner.h"

#include <gtest/gtest.h>

#include <tuple>

#include "engine/core/Screen.h"

#include "services/adnetwork/BannerView.h"
#include "support/AdsFixture.h"

namespace {

class BannerTest : public adstest::AdsTest {
protected:
    BannerTest() : manager(MakeManager()) {
        manager.UseAdmobBanner = true;
        manager.OnBannerShow.AddListener(listener, [this] { events.push_back("show"); });
        manager.OnBannerHide.AddListener(listener, [this] { events.push_back("hide"); });
        manager.OnBannerLoaded.AddListener(listener, [this](services::AdPosition p) {
            // The position goes in as its number: with the values used here, Bottom gives "loaded
            // 1" and TopRight "loaded 3".
            events.push_back("loaded " + std::to_string(int(p)));
        });
    }
    // The three unit ids come from the slot's name, so "s" requests "s-h", "s-m" and "s-l", and a
    // test can make one tier fail by its id.
    AdmobBanner& Slot(const char* name, BannerType type = BannerType::AdaptiveBanner,
                      bool showOnLoad = true) {
        auto& slot = scene().Create(name).AddComponent<AdmobBanner>();
        slot.BannerType = type;
        slot.ShowBannerOnLoad = showOnLoad;
        slot.BannerPosition = services::AdPosition::Bottom;
        slot.BannerIdHigh = std::string(name) + "-h";
        slot.BannerIdMedium = std::string(name) + "-m";
        slot.BannerId = std::string(name) + "-l";
        return slot;
    }
    bool OnScreen(const AdmobBanner& slot, int tier) {
        // Tier 0 is High, 1 Medium and 2 Low. A tier without a view counts as not on screen.
        const services::BannerView* v = slot.view(tier);
        return v && overlay().stripShown(v->id());
    }
    AdmobAdsManager& manager;
    std::vector<std::string> events;
};

TEST_F(BannerTest, FirstLoadStaysHiddenWhenNotShownOnLoad) {
    AdmobBanner& slot = Slot("s", BannerType::AdaptiveBanner, false);
    slot.RequestHighBanner();
    Frames(2);
    EXPECT_FALSE(OnScreen(slot, 0));
    EXPECT_FALSE(slot.isShowing);
    EXPECT_EQ(events, (std::vector<std::string>{"hide", "hide"}));  // the destroy, the hide on load
    events.clear();
    // ShowBannerOnLoad = false holds back only the first load; this second one shows by itself,
    // without a call to ShowBanner.
    slot.RequestHighBanner();
    Frames(2);
    EXPECT_TRUE(OnScreen(slot, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"hide", "hide", "show", "loaded 1"}));
}

TEST_F(BannerTest, MediumShowsWhenHighFails) {
    AdmobBanner& slot = Slot("s");
    // No fill makes the High load fail, after which the slot requests Medium by itself. The four
    // frames leave time for both loads, one after the other.
    Unit("s-h", {{"fill", 0}});
    slot.RequestHighBanner();
    Frames(4);
    EXPECT_TRUE(OnScreen(slot, 1));
    EXPECT_FALSE(slot.loaded(0));
    slot.ShowBanner();
    EXPECT_TRUE(OnScreen(slot, 1));
    EXPECT_TRUE(slot.isShowing);
    // The High request carries "collapsible", the Low one does not.
    const auto& r = network().requests();
    EXPECT_EQ(r[0].request.extras.count("collapsible"), 1u);
}

TEST_F(BannerTest, ShowAndHideRememberWhatWasShowing) {
    AdmobBanner& slot = Slot("s");
    slot.ShowBanner();  // nothing loaded
    EXPECT_FALSE(slot.isShowing);
    EXPECT_EQ(events, (std::vector<std::string>{"hide"}));

    slot.RequestHighBanner();
    Frames(2);
    slot.ShowBanner();
    slot.HideBanner();
    EXPECT_TRUE(slot.LastTimeActive);
    EXPECT_FALSE(OnScreen(slot, 0));
    // Each hide stores whether the banner was showing just before it. The first finds it up and
    // stores true; this one finds it already down and overwrites that with false.
    slot.HideBanner();
    EXPECT_FALSE(slot.LastTimeActive);
}

TEST_F(BannerTest, ShowAtAPositionWithNothingLoadedStillMovesTheSlot) {
    AdmobBanner& slot = Slot("s");
    slot.ShowBanner(services::AdPosition::TopRight);
    EXPECT_EQ(slot.BannerPosition, services::AdPosition::TopRight);
    EXPECT_EQ(events, (std::vector<std::string>{"hide", "loaded 3"}));
}

TEST_F(BannerTest, MediumRectangleWorksWithNetworkBannersOffAndRaisesNothing) {
    manager.UseAdmobBanner = false;
    AdmobBanner& big = Slot("big", BannerType::MediumRectangle);
    AdmobBanner& normal = Slot("normal");
    big.RequestHighBanner();
    normal.RequestHighBanner();
    Frames(2);
    EXPECT_TRUE(big.loaded(0));
    EXPECT_FALSE(normal.view(0)) << "the slot gate keeps an ordinary slot shut";
    // ShowBannerOnLoad is true for this slot, and still the big banner waits for an explicit
    // ShowBanner.
    EXPECT_FALSE(OnScreen(big, 0)) << "a load never shows a big banner";
    big.ShowBanner();
    EXPECT_TRUE(OnScreen(big, 0));
    EXPECT_EQ(overlay().stripRect(big.view(0)->id()).width, 300.0f);
    EXPECT_TRUE(events.empty());
}

TEST_F(BannerTest, DestroyTopLeavesTopLeftAndBottomAlone) {
    AdmobBanner& top = Slot("top");
    AdmobBanner& topLeft = Slot("topLeft");
    AdmobBanner& bottom = Slot("bottom");
    // Each slot made by Slot() has Bottom as its own BannerPosition, so the edge to destroy can
    // only come from the BannerPos paired with it here.
    manager.Banners = {
        {BannerPos::Top, top}, {BannerPos::TopLeft, topLeft}, {BannerPos::Bottom, bottom}};
    manager.LoadBanner();
    Frames(2);
    manager.DestoryBannerTop();
    EXPECT_FALSE(top.view(0));
    EXPECT_TRUE(OnScreen(topLeft, 0));
    EXPECT_TRUE(OnScreen(bottom, 0));
}

TEST_F(BannerTest, AnswersOfAReplacedViewDoNotTouchTheSlot) {
    AdmobBanner& slot = Slot("s");
    // In manual mode a load stays open until ResolveLoad answers it, which lets the Low request
    // overtake the High one.
    network().SetManual(true);
    slot.RequestHighBanner();
    slot.RequestLowBanner();  // the High view is destroyed while its load is out
    EXPECT_TRUE(network().ResolveLoad("s-h", true));
    Frames(2);
    EXPECT_FALSE(slot.loaded(0));
    EXPECT_FALSE(slot.isShowing);
    EXPECT_TRUE(network().ResolveLoad("s-l", true));
    Frames(2);
    EXPECT_TRUE(OnScreen(slot, 2));
}

// The adaptive strip and the app-open ad follow the window's orientation at each
// request: a portrait window gets the taller portrait strip.
TEST_F(BannerTest, AdaptiveBannersAndTheAppOpenAdFollowTheOrientation) {
    manager.UseAppOpen = true;
    AdmobBanner& slot = Slot("s");
    for (const auto& [width, height, strip, orientation] :
         {std::tuple{1280, 720, 32, services::ScreenOrientation::Landscape},
          std::tuple{720, 1280, 50, services::ScreenOrientation::Portrait}}) {
        engine::Screen::SetSize(width, height);
        slot.RequestHighBanner();
        manager.LoadOpenApp();
        ASSERT_TRUE(slot.view(0));
        EXPECT_EQ(slot.view(0)->size().height, strip) << width << " x " << height;
        EXPECT_EQ(network().appOpenOrientation(), orientation) << width << " x " << height;
    }
    // The window size is global, so the landscape size is put back for the tests that run later.
    engine::Screen::SetSize(1280, 720);
}

TEST_F(BannerTest, ReviewModeStopsRequestsAndShows) {
    AdmobBanner& slot = Slot("s");
    slot.RequestHighBanner();
    Frames(2);
    // Leaves a loaded but hidden banner, so that ShowBanner below would have something to show if
    // review mode did not stop it.
    slot.HideBanner();
    AdmobAdsManager::Reviewbool = true;
    const size_t before = network().requests().size();
    slot.RequestHighBanner();
    slot.ShowBanner();
    EXPECT_TRUE(RequestedSince(before).empty());
    EXPECT_FALSE(OnScreen(slot, 0));
}

}  // namespace
