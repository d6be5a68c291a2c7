// The ad network in the real hunting scene with the shipped settings: the app-open ad
// covers the cold start, the debug key forces a test interstitial, closing it hands the
// game its input back, and the paid events are reported with the earning unit.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "content/level/AdDebugKey.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInput.h"
#include "game/ads/AdAnalytics.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MediationInitialization.h"
#include "game/ads/MediationInterstitial.h"
#include "services/adnetwork/FullScreenAdOverlay.h"
#include "services/analytics/LocalRevenueAnalytics.h"
#include "services/mediation/MediationNetwork.h"
#include "tests/support/HuntingFixture.h"

namespace {

// An empty component that gives the revenue subscription an owner living in the scene.
class Listener : public engine::Component {};

// Each test loads the hunt, waits in simulated time for an ad to show, closes it as a player
// would, and then compares what was reported with the revenue file on disk.
class AdNetworkHuntTest : public HuntingFixture {
protected:
    AdNetworkHuntTest() {
        // Without the variable the path is relative to the working directory, so the test must
        // then run from the source root.
        const char* root = std::getenv("RIDGELINE_SOURCE_DIR");
        std::ifstream in(std::string(root ? root : ".") + "/config/services.json");
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(eng.config().LoadText(text.str(), "config/services.json"));
        // Every unit fills, so the test does not depend on the shipped fill rates.
        eng.config().Set("adNetwork.defaultUnit.fill", 1.0);
        // The per-unit tables are emptied so that no unit's own entry stands in for the default
        // fill set above. These overrides follow LoadText so that they win over the file's values.
        eng.config().Set("adNetwork.units", nlohmann::json::object());
        eng.config().Set("mediation.defaultUnit.fill", 1.0);
        eng.config().Set("mediation.units", nlohmann::json::object());
        // These flags are static and outlive each test's engine, so what an earlier test in the
        // same process left behind is cleared before the scene loads.
        AdmobAdsManager::firstAppopen = false;
        AdmobAdsManager::blockAppOpen = false;
        AdmobAdsManager::Reviewbool = false;
        script = std::make_unique<engine::ScriptedInput>(eng.Get<engine::InputSubsystem>());
    }
    // The script works on the engine's input subsystem, so it goes before the engine does.
    ~AdNetworkHuntTest() override { script.reset(); }

    services::FullScreenAdOverlay& overlay() { return eng.Get<services::FullScreenAdOverlay>(); }
    // Frames until `done` holds, at most `seconds`.
    template <class Fn>
    bool Until(Fn done, double seconds) {
        // The condition is tested before each frame, so one that already holds costs no frame; 6.0
        // seconds allow at most 360 frames. It is asked once more on return, so it must have no
        // side effects.
        for (int i = 0; i < seconds * 60 && !done(); ++i) eng.Frame(1.0 / 60.0);
        return done();
    }
    // Call this once an ad is showing. A failed ASSERT here leaves only this helper, and the
    // calling test carries on.
    void Close() {
        ASSERT_TRUE(Until([this] { return overlay().countdownLeft() == 0.0f; }, 12.0));
        script->Click(services::FullScreenAdOverlay::InputPoint(overlay().closeButton()));
        ASSERT_TRUE(Until([this] { return !overlay().busy(); }, 1.0));
    }

    // The ad-network ids (or mediation networks) that earned the reports in the revenue file.
    std::vector<std::string> RevenueFile(const char* field) {
        auto* journal = engine::FindObjectOfType<services::LocalRevenueAnalytics>();
        EXPECT_NE(journal, nullptr);
        if (!journal) return {};
        // Records may still be held in memory, so they are written out before the file is read.
        journal->journal()->Flush();
        std::vector<std::string> out;
        std::ifstream file(dir_ / "analytics" / services::LocalRevenueAnalytics::kFileName);
        for (std::string line; std::getline(file, line);) {
            // With exceptions off, a line that is not valid JSON comes back discarded and is
            // skipped below.
            const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
            if (record.is_discarded() || record.value("name", "") != "ad_revenue") continue;
            // Parameters are a list of name and value pairs. Repeated values are kept, one per
            // report, which lets the caller compare counts. The field must hold text, as get
            // throws on another type.
            for (const auto& p : record["parameters"])
                if (p["name"] == field) out.push_back(p["value"].get<std::string>());
        }
        return out;
    }

    std::unique_ptr<engine::ScriptedInput> script;
};

TEST_F(AdNetworkHuntTest, ColdStartAppOpenThenAForcedInterstitialThatPays) {
    LoadHunt();
    auto& listener = eng.scenes().activeScene().Create("listener").AddComponent<Listener>();
    std::vector<AdAnalyticsCall> revenue;
    // Subscribed before the first frame is run here, so the app-open ad's report is counted too.
    AdAnalytics::Sent.AddListener(&listener, [&revenue](const AdAnalyticsCall& c) {
        if (c.name == "ad_revenue") revenue.push_back(c);
    });

    ASSERT_TRUE(Until([this] { return overlay().showingAd(); }, 6.0))
        << "the cold-start app-open ad";
    Close();
    // The key press needs a loaded interstitial to show.
    ASSERT_TRUE(Until([] { return AdmobAdsManager::Instance->HasInterstitialAvailable(); }, 3.0));

    script->TapKey(content::AdDebugKey::kKey);
    ASSERT_TRUE(Until([this] { return overlay().showingAd(); }, 2.0))
        << "F9 forces an interstitial";
    // The key goes down under the ad and is never released, so hearing it after the close, without
    // a new press, shows that input was held back rather than lost.
    script->KeyDown("r");
    eng.Frame(1.0 / 60.0);
    eng.Frame(1.0 / 60.0);
    EXPECT_FALSE(engine::Input::GetKey("r")) << "the game hears nothing while the ad is up";
    Close();
    eng.Frame(1.0 / 60.0);
    EXPECT_TRUE(engine::Input::GetKey("r"));

    // The app-open ad, the banners shown after it and the interstitial each paid, and
    // the revenue file says so.
    const std::vector<std::string> units = RevenueFile("ad_unit_id");
    EXPECT_EQ(units.size(), revenue.size()) << "every revenue report is in the file";
    auto paidBy = [&units](std::string_view prefix) {
        return std::any_of(units.begin(), units.end(),
                           [prefix](const std::string& u) { return u.starts_with(prefix); });
    };
    EXPECT_TRUE(paidBy("ridgeline-app-open"));
    EXPECT_TRUE(paidBy("ridgeline-banner-"));
    EXPECT_TRUE(paidBy("ridgeline-interstitial-"));
}

TEST_F(AdNetworkHuntTest, MediationStartsAfterTheAdNetworkAndItsImpressionIsRecorded) {
    LoadHunt();
    auto& sdk = eng.Get<services::MediationNetwork>();
    ASSERT_TRUE(Until([this] { return overlay().showingAd(); }, 6.0));
    Close();
    ASSERT_TRUE(
        Until([] { return MediationInterstitial::Instance->IsInterstitialAvailable(); }, 3.0))
        << "the mediation network starts once the ad network has";
    EXPECT_EQ(MediationInitialization::Instance->appKey,
              eng.config().GetString("mediation.appKey", ""));
    EXPECT_TRUE(sdk.initialized());
    AdsManager::Instance->ShowMediationInterstitial("Hunting");
    ASSERT_TRUE(Until([this] { return overlay().showingAd(); }, 1.0));
    EXPECT_TRUE(AdsManager::Instance->Loading->activeSelf());
    Close();
    // The result is dropped because the next line checks the same condition and reports it.
    Until([] { return !AdsManager::Instance->Loading->activeSelf(); }, 1.0);
    EXPECT_FALSE(AdsManager::Instance->Loading->activeSelf());
    const std::vector<std::string> networks = RevenueFile("ad_network");
    // The app-open ad came first and may have records in the same file, so the network is searched
    // for rather than expected at a fixed place.
    EXPECT_NE(std::find(networks.begin(), networks.end(),
                        eng.config().GetString("mediation.defaultUnit.adNetwork", "test network")),
              networks.end())
        << "the mediation impression is in the revenue file";
}

}  // namespace
