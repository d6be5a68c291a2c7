/*
 * Checks how ads are loaded, shown, paid for and closed by driving frames and then looking at the
 * callbacks, the overlay's state and the GUI draw list. A typical test writes a unit's settings
 * into the config, loads an ad, attaches listeners, shows the ad and runs frames until its events
 * have landed in `seen`. The order matters: listeners go on before the events they should record,
 * and load answers arrive on a later frame than the request. The last test runs the callback queue
 * by itself, with times given by hand.
 */
#include "services/adnetwork/AdNetwork.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiSubsystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "engine/render/resources/Texture.h"
#include "engine/util/Log.h"
#include "services/adnetwork/BannerView.h"
#include "services/adnetwork/CallbackQueue.h"
#include "services/adnetwork/FullScreenAd.h"
#include "support/AdNetworkFixture.h"

namespace {

using services::AdFormat;
using services::FullScreenAd;

class AdNetworkTest : public adstest::AdNetworkFixture {
protected:
    // Holds one of three outcomes: an ad, an error, or neither. `arrived` tells an answer that
    // carried nothing from one that has not come yet.
    struct Answer {
        std::shared_ptr<FullScreenAd> ad;
        std::optional<services::AdError> error;
        bool arrived = false;
    };
    // Loads a unit and returns its answer two frames later. The callback writes into the local
    // `a`, so it has to run before this returns; a unit with a `loadDelay` must be loaded
    // directly, into an `Answer` that outlives the wait.
    Answer Load(std::string_view unit, AdFormat format = AdFormat::Interstitial) {
        Answer a;
        auto done = [&a](std::shared_ptr<FullScreenAd> ad, std::optional<services::AdError> e) {
            a = {std::move(ad), std::move(e), true};
        };
        if (format == AdFormat::Rewarded)
            network().LoadRewarded(unit, {}, done);
        else
            network().LoadInterstitial(unit, {}, done);
        EXPECT_FALSE(a.arrived) << "an answer must never arrive inside the call";
        Frames(2);
        return a;
    }
    // Names of the ad's callbacks in the order they arrive.
    void Watch(FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened.AddListener(listener, [this] { seen.push_back("opened"); });
        ad.OnAdImpressionRecorded.AddListener(listener, [this] { seen.push_back("impression"); });
        // The amount is recorded in raw micros, so 2500000 with EUR (2.5 euros) becomes "paid
        // 2500000 EUR".
        ad.OnAdPaid.AddListener(listener, [this](const services::AdValue& v) {
            seen.push_back("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
        });
        ad.OnAdFullScreenContentClosed.AddListener(listener, [this] { seen.push_back("closed"); });
        ad.OnAdFullScreenContentFailed.AddListener(listener, [this](const services::AdError& e) {
            seen.push_back("failed: " + e.message);
        });
        ad.OnAdClicked.AddListener(listener, [this] { seen.push_back("clicked"); });
    }
    // Collects the events of every watched ad in one list. Watch() does not empty it, so a test
    // that moves on to another ad clears it first.
    std::vector<std::string> seen;
};

TEST_F(AdNetworkTest, UnitsAnswerAsTheirSettingsSay) {
    Unit("full", {{"paidMicros", 2500000}, {"currency", "EUR"}});
    Unit("empty", {{"fill", 0}, {"error", "Nothing to serve."}});
    // This unit calls back with neither an ad nor an error, a case that callers must survive.
    Unit("odd", {{"emptyAnswer", true}});
    Unit("slow", {{"loadDelay", 1.0}});

    Answer full = Load("full");
    ASSERT_TRUE(full.ad);
    EXPECT_TRUE(full.ad->CanShowAd());
    EXPECT_EQ(full.ad->unitId(), "full");

    Answer empty = Load("empty");
    EXPECT_FALSE(empty.ad);
    ASSERT_TRUE(empty.error);
    EXPECT_EQ(empty.error->message, "Nothing to serve.");

    Answer odd = Load("odd");
    EXPECT_TRUE(odd.arrived);
    EXPECT_FALSE(odd.ad);
    EXPECT_FALSE(odd.error);

    EXPECT_TRUE(Load("").error) << "an empty unit id is an error, not an ad";

    // One switch turns every unit's fill off, whatever the units say.
    eng.config().Set("adNetwork.allUnits", {{"fill", 0}});
    // The same unit filled a moment ago, so only the switch can explain the missing ad.
    EXPECT_FALSE(Load("full").ad);
    eng.config().Set("adNetwork.allUnits", nlohmann::json::object());

    // Load() would return after two frames, long before this unit's one second is up. The waits of
    // 0.9 s and then 0.2 s bracket that delay.
    Answer slow;
    network().LoadInterstitial("slow", {}, [&slow](auto ad, auto e) { slow = {ad, e, true}; });
    Seconds(0.9);
    EXPECT_FALSE(slow.arrived);
    Seconds(0.2);
    EXPECT_TRUE(slow.arrived);
}

TEST_F(AdNetworkTest, MistypedUnitSettingKeepsItsDefaultWithAWarning) {
    // Starts before the settings are read, because the warning is looked up in what was captured.
    engine::Log::Capture log;
    Unit("u", {{"fill", "lots"}});
    EXPECT_DOUBLE_EQ(services::UnitBehaviour::For(eng.config(), "u").fill, 1.0);
    EXPECT_TRUE(log.Contains("\"fill\" of unit \"u\""));
}

TEST_F(AdNetworkTest, InterstitialShowsAsAModalOverlayUntilClosed) {
    Unit("u", {{"paidMicros", 2500000}, {"currency", "EUR"}});
    auto ad = Load("u").ad;
    ASSERT_TRUE(ad);
    Watch(*ad);
    ad->Show();
    // The overlay is up as soon as Show() returns, while the events get two frames to arrive.
    EXPECT_TRUE(overlay().showingAd());
    Frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "paid 2500000 EUR"}));
    EXPECT_FALSE(ad->CanShowAd());

    // The game underneath hears nothing of the player while the ad is up.
    script->KeyDown("space");
    Frames(1);
    EXPECT_FALSE(engine::Input::GetKey("space"));

    // The close button does nothing during an interstitial's countdown.
    CloseAd();
    EXPECT_TRUE(overlay().showingAd());
    Click(overlay().adBody());
    EXPECT_EQ(seen.back(), "clicked");
    // Lets the countdown run out; until then no input closes the page.
    Seconds(1.0);
    // A controller's B closes it, once the countdown lets anything close it.
    eng.Get<engine::InputSubsystem>().Feed(
        engine::RawInputEvent::PadButton(static_cast<int>(engine::PadControl::B), true));
    Frames(1);
    // One frame takes the overlay down; the "closed" event is given another frame to arrive.
    EXPECT_FALSE(overlay().busy());
    Frames(1);
    EXPECT_EQ(seen.back(), "closed");
    EXPECT_TRUE(engine::Input::GetKey("space")) << "input returns to the game once the ad is gone";

    seen.clear();
    // An ad is good for one showing. The second attempt reports a failure through the callback and
    // leaves no "opened" or "impression" behind.
    ad->Show();
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"failed: The ad has already been shown."}));
}

// A full-screen page holds the game as a phone holds an app under an ad: no game time,
// no sound, and the game's own pause (set before or meanwhile) is what it finds after.
TEST_F(AdNetworkTest, APageHoldsTheGamesTimeAndSoundAndLeavesItsPauseAlone) {
    // The clip can be silent because only the playback position is read. It must outlast the
    // frames played here, or the final position check would not hold.
    auto clip = std::make_shared<engine::AudioClip>();
    clip->samples.assign(44100 * 5, 0);
    auto& music = scene().Create("music").AddComponent<engine::AudioSource>();
    music.clip = clip;
    music.Play();
    engine::Time::SetTimeScale(0.5f);  // a slow motion when the ad opens
    auto ad = Load("u").ad;
    ASSERT_TRUE(ad);
    // No frame runs between these readings and Show(), so the checks under the ad can ask for
    // exact equality.
    const double gameTime = engine::Time::time();
    const float heard = music.time();
    ad->Show();
    Seconds(0.5);
    EXPECT_TRUE(engine::Time::held());
    EXPECT_EQ(engine::Time::time(), gameTime) << "the game's time ran under the ad";
    EXPECT_EQ(music.time(), heard) << "the music played on under the ad";
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    // The scale was 0.5 when the ad opened. If closing put back a remembered value, the check for
    // 0.0 below would fail.
    engine::Time::SetTimeScale(0.0f);  // the game pauses meanwhile (its window lost focus)
    Seconds(1.0);
    CloseAd();
    EXPECT_FALSE(engine::Time::held());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the game's own pause is kept";
    engine::Time::SetTimeScale(1.0f);
    Seconds(0.5);
    EXPECT_GT(engine::Time::time(), gameTime);
    EXPECT_GT(music.time(), heard);
}

TEST_F(AdNetworkTest, TheConsentFormLiesOverAnAdAndNoAdOpensOverIt) {
    auto ad = Load("u").ad;
    ASSERT_TRUE(ad);
    ad->Show();
    Frames(2);
    bool accepted = false;
    ASSERT_TRUE(overlay().OpenConsent([&accepted](bool yes) { accepted = yes; }));
    EXPECT_TRUE(overlay().showingAd());
    EXPECT_FALSE(overlay().OpenConsent([](bool) {})) << "one form at a time";
    // Waits past the ad's own countdown, so that a click reaching the ad would close it. That the
    // ad stays up then shows that the form took the click.
    Seconds(1.5);
    CloseAd();
    EXPECT_TRUE(overlay().showingAd()) << "the ad under the form took a click";
    // A controller's A accepts (and B would decline).
    eng.Get<engine::InputSubsystem>().Feed(
        engine::RawInputEvent::PadButton(static_cast<int>(engine::PadControl::A), true));
    Frames(1);
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(overlay().showingConsent());
    EXPECT_TRUE(engine::Time::held()) << "the ad is still up";
    CloseAd();
    EXPECT_FALSE(overlay().busy());

    ASSERT_TRUE(overlay().OpenConsent([](bool) {}));
    EXPECT_FALSE(engine::Time::held()) << "a dialog, not an ad: the game runs on under it";
    // Loading still works under the form; only showing is refused.
    auto second = Load("u").ad;
    ASSERT_TRUE(second);
    seen.clear();
    Watch(*second);
    second->Show();
    Frames(2);
    EXPECT_FALSE(overlay().showingAd()) << "an ad opened over the consent form";
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(!seen.empty() && seen[0].starts_with("failed")) << "the show fails instead";
}

TEST_F(AdNetworkTest, RewardComesOnlyWhenTheCountdownRunsOut) {
    // The first pass closes at once and the second waits 2.1 s, just past the two-second
    // countdown. The exact counts also catch a reward paid twice.
    for (const bool waitForIt : {false, true}) {
        auto ad = Load("r", AdFormat::Rewarded).ad;
        ASSERT_TRUE(ad);
        int rewards = 0;
        ad->Show([&rewards](const services::Reward&) { ++rewards; });
        Frames(2);
        if (waitForIt) Seconds(2.1);
        CloseAd();  // a rewarded ad may be closed early, for nothing
        EXPECT_FALSE(overlay().busy());
        EXPECT_EQ(rewards, waitForIt ? 1 : 0) << (waitForIt ? "watched" : "closed early");
    }
}

TEST_F(AdNetworkTest, ShowFailuresAndDestroyedAds) {
    // Such a unit loads normally and fails only when shown.
    Unit("broken", {{"showFails", true}});
    auto broken = Load("broken").ad;
    Watch(*broken);
    broken->Show();
    Frames(1);
    EXPECT_FALSE(overlay().busy());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("failed: "), std::string::npos);

    // One full-screen ad at a time.
    auto first = Load("a").ad, second = Load("b").ad;
    first->Show();
    seen.clear();
    // `first` is not being watched yet, so its own events cannot mix with the refusal expected
    // here.
    Watch(*second);
    second->Show();
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"failed: Another full-screen ad is on screen."}));

    // Destroyed on screen: the ad vanishes and never reports its close.
    seen.clear();
    // Watched only now, so that a close report after Destroy() would show up in `seen`.
    Watch(*first);
    first->Destroy();
    EXPECT_FALSE(overlay().busy());
    Seconds(1.5);
    EXPECT_TRUE(seen.empty());
}

TEST_F(AdNetworkTest, ManualModeWaitsForTheTest) {
    // From here loads stay pending, however many frames pass, until ResolveLoad() names their
    // unit.
    network().SetManual(true);
    Answer a;
    network().LoadRewarded("m", {}, [&a](auto ad, auto e) { a = {ad, e, true}; });
    Frames(5);
    ASSERT_EQ(network().pendingLoads().size(), 1u);
    EXPECT_EQ(network().pendingLoads()[0].kind, "rewarded");
    EXPECT_FALSE(network().ResolveLoad("other", true));
    // The return value says whether a pending load matched, and the `false` argument asks for an
    // error as the answer. Even then the answer waits for the next frame.
    EXPECT_TRUE(network().ResolveLoad("m", false));
    EXPECT_FALSE(a.arrived);
    Frames(1);
    EXPECT_TRUE(a.error);
}

TEST_F(AdNetworkTest, BannerViewIsAStripOfItsSizeAtItsPlace) {
    auto view = network().CreateBannerView("b", services::AdSize::MediumRectangle(),
                                           services::AdPosition::BottomRight);
    int loaded = 0, paid = 0;
    view->OnBannerAdLoaded.AddListener(listener, [&loaded] { ++loaded; });
    view->OnAdPaid.AddListener(listener, [&paid](const services::AdValue&) { ++paid; });
    view->LoadAd({});
    Frames(2);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(paid, 1) << "the first sight of a loaded banner pays";
    // On a 1280 by 720 screen the corner is at 1280 - 300 = 980 and 720 - 250 = 470. At the top
    // the strip is centred: (1280 - 300) / 2 = 490.
    EXPECT_EQ(overlay().stripRect(view->id()), (engine::Rect{980, 470, 300, 250}));

    view->SetPosition(services::AdPosition::Top);
    EXPECT_EQ(overlay().stripRect(view->id()), (engine::Rect{490, 0, 300, 250}));
    view->Hide();
    EXPECT_FALSE(overlay().stripShown(view->id()));
    view->Show();
    Frames(1);
    EXPECT_EQ(paid, 1) << "showing the same load again earns nothing more";

    // A view destroyed before its answer hears nothing.
    network().SetManual(true);
    view->LoadAd({});
    // The load is still pending here, so resolving it afterwards must not raise `loaded` above 1.
    view->Destroy();
    EXPECT_FALSE(overlay().stripShown(view->id()));
    network().ResolveLoad("b", true);
    Frames(2);
    EXPECT_EQ(loaded, 1);
}

// Test ads look like ads of our own: each page shows the next creative (its poster,
// title and call to action, made the first time it is needed), keeps the "Test ad"
// mark, its unit id and the countdown, and a rewarded page adds its reward line and
// a bar of the time watched; a strip shows its creative beside the mark.
TEST_F(AdNetworkTest, TestAdsShowOurCreativesAndKeepTheirMarks) {
    std::vector<std::size_t> made;
    // The factory receives the creative's index and records it, so `made` shows which were built
    // and in what order.
    overlay().SetCreatives(2, [&made](std::size_t i) {
        made.push_back(i);
        // Two by two pixels of four bytes each make the 16 bytes.
        auto poster = engine::Texture::FromPixels(2, 2, std::vector<uint8_t>(16, 200));
        return services::AdCreative{engine::TextureRef::From(poster), "Place " + std::to_string(i),
                                    "A line", "PLAY NOW"};
    });
    EXPECT_TRUE(made.empty()) << "creatives are made when first shown, not up front";
    const engine::DrawList2D& list = eng.Get<engine::GuiSubsystem>().drawList();
    // Compares whole texts, so "Close" is not satisfied by "Close in 1".
    auto drawn = [&list](std::string_view text) {
        for (const auto& c : list.commands())
            if (list.TextOf(c) == text) return true;
        return false;
    };
    // Every ad lies on the GUI's top layer, over the game's panels (pause, settings).
    auto onTop = [&list] {
        // A smaller depth lies nearer the front, hence the comparison with `<=`.
        return std::all_of(list.commands().begin(), list.commands().end(),
                           [](const auto& c) { return c.depth <= engine::GUI::kTopDepth; });
    };
    auto posters = [&list] {
        int n = 0;
        // Plain boxes carry no texture and are not counted.
        for (const auto& c : list.commands())
            n += c.kind == engine::DrawCommand2D::Kind::Image && c.texture ? 1 : 0;
        return n;
    };

    // Both rounds load the same unit, so the creative changes with each page shown and not with
    // the unit.
    for (const char* title : {"Place 0", "Place 1"}) {
        SCOPED_TRACE(title);
        auto ad = Load("i").ad;
        ASSERT_TRUE(ad);
        ad->Show();
        Frames(2);
        EXPECT_TRUE(drawn(title));
        EXPECT_TRUE(drawn("PLAY NOW"));
        EXPECT_EQ(posters(), 1);
        EXPECT_TRUE(drawn("Test ad"));
        EXPECT_TRUE(drawn("i"));
        EXPECT_TRUE(drawn("Close"));
        EXPECT_TRUE(drawn("Close in 1"));
        EXPECT_TRUE(onTop());
        Seconds(1.0);
        CloseAd();
    }
    EXPECT_EQ(made, (std::vector<std::size_t>{0, 1}));

    auto rewarded = Load("r", AdFormat::Rewarded).ad;
    ASSERT_TRUE(rewarded);
    rewarded->Show([](const services::Reward&) {});
    Frames(2);
    EXPECT_TRUE(drawn("Place 0")) << "the creatives come round again";
    EXPECT_TRUE(drawn("Watch to the end to earn your reward: 10 coins"));
    EXPECT_TRUE(drawn("Reward in 2"));
    // The bar of the time watched: the last box drawn grows with the countdown.
    auto bar = [&list] { return list.commands().back().rect.width; };
    const float early = bar();
    Seconds(1.0);
    EXPECT_GT(bar(), early + 100.0f);
    CloseAd();
    EXPECT_EQ(made.size(), 2u) << "each creative is made once";

    auto view =
        network().CreateBannerView("b", services::AdSize::Banner(), services::AdPosition::Bottom);
    view->LoadAd({});
    Frames(2);
    EXPECT_TRUE(drawn("Test ad"));
    EXPECT_TRUE(drawn("b")) << "the strip names its unit";
    // A strip picks its creative by its view id modulo the two creatives, apart from the rotation
    // of the pages.
    EXPECT_TRUE(drawn("Place " + std::to_string(view->id() % 2)));
    EXPECT_EQ(posters(), 1);
    EXPECT_TRUE(onTop());
}

TEST(CallbackQueueTest, DueEntriesRunInTimeThenPostOrderAndNewOnesWait) {
    services::CallbackQueue q;
    std::vector<int> ran;
    // The pushed numbers are the expected places in the final order, while the posts are
    // deliberately shuffled.
    q.Post(5.0, [&] { ran.push_back(6); });
    q.Post(2.0, [&] { ran.push_back(3); });
    q.Post(4.0, [&] { ran.push_back(5); });
    q.Post(1.0, [&] { ran.push_back(1); });
    // Due at the same time as the entry before it, so post order decides between them.
    q.Post(1.0, [&] {
        ran.push_back(2);
        q.Post(0.0, [&] { ran.push_back(4); });  // due already, but waits for the next run
    });
    q.Run(0.5);
    EXPECT_TRUE(ran.empty());
    // The entry due at exactly 2.0 runs too, since the limit is inclusive.
    q.Run(2.0);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    q.Run(2.0);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    // What was not due yet stayed, in its own order.
    EXPECT_EQ(q.size(), 2u);
    q.Run(9.0);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
