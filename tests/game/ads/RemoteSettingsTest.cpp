/*
 * Runs the game's remote settings against a local config document and checks what reaches the ad
 * managers. The constructor fills static and scene values with ones that differ from the defaults,
 * a test may alter them, and Start then writes the document, creates the service and the settings
 * and steps frames until the fetch is reported. The expectations can so tell a key's value, a
 * default written over the scene, and a scene value left alone apart. The AdsManager values are
 * static, so the destructor puts them back for the next test.
 */
#include "game/ads/RemoteSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "engine/platform/Platform.h"
#include "game/ads/AdmobBanner.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MediationInitialization.h"
#include "services/remoteconfig/LocalRemoteConfig.h"
#include "support/AdsFixture.h"
#include "tests/support/TempDir.h"

namespace {

class RemoteSettingsTest : public adstest::AdsTest {
protected:
    RemoteSettingsTest() {
        eng.platform().SetDataFolder(tmp.path() / "data");
        eng.platform().SetInternetReachability(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // An empty document turns these flags off and sets the threshold to 15. Starting from true
        // and 99 means a value nobody wrote cannot pass for a default.
        AdsManager::UseInterstitialToUnlock = true;
        AdsManager::UseVideoInterstitialToUnlock = true;
        AdsManager::hideBigBannerBool = true;
        AdsManager::IsMediationBottomBanner = true;
        AdsManager::IdleScreenADThreshold = 99;
        m = &MakeManager();
        m->UseAdmobBanner = true;
        // The order matters: Loaded(0) asks about the top banner and Loaded(1) about the bottom
        // one.
        for (BannerPos pos : {BannerPos::Top, BannerPos::Bottom}) {
            auto& slot = scene().Create("slot").AddComponent<AdmobBanner>();
            slot.BannerId = pos == BannerPos::Top ? "top" : "bottom";
            slot.Use3Ids = false;
            slot.RequestLowBanner();
            m->Banners.push_back({pos, &slot});
        }
        engine::GameObject& go = scene().Create("AdsManager");
        ads = &go.AddComponent<AdsManager>();
        ads->AdsTimerThreshold = 45;  // scene values the defaults would override
        ads->AdmobFirst = true;
        mediation = &go.AddComponent<MediationInitialization>();
        Frames(3);
    }
    ~RemoteSettingsTest() override {
        AdsManager::UseInterstitialToUnlock = false;
        AdsManager::UseVideoInterstitialToUnlock = false;
        AdsManager::hideBigBannerBool = false;
        AdsManager::IsMediationBottomBanner = false;
        AdsManager::IdleScreenADThreshold = 15;
    }
    // The service reading `document` (none: a file that is not there), then the game's
    // settings on their first frame, waiting until the fetch has been reported.
    void Start(const char* document, bool failInitialize = false) {
        const auto file = tmp.path() / "remote.json";
        if (document) std::ofstream(file) << document;
        engine::GameObject& go = scene().Create("Remote");
        service = &go.AddComponent<services::LocalRemoteConfig>();
        service->url = "file://" + file.string();
        service->failInitialize = failInitialize;
        // Added before any frame runs, so a fetch reported on the very first frame is still
        // counted.
        service->FetchCompleted.AddListener(listener, [this](const auto&) { ++fetches; });
        go.AddComponent<RemoteSettings>();
        // The wait needs a real-time limit because a failed initialization never reports a fetch.
        // In that case the loop runs for the full two seconds and leaves fetches at 0.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (fetches == 0 && std::chrono::steady_clock::now() < deadline) Frames(1);
        Frames(2);
    }
    bool Loaded(int slot) const { return m->Banners[slot].Banner->view(2) != nullptr; }

    testsupport::TempDir tmp{"remote-settings"};
    AdmobAdsManager* m = nullptr;
    AdsManager* ads = nullptr;
    MediationInitialization* mediation = nullptr;
    services::LocalRemoteConfig* service = nullptr;
    int fetches = 0;
};

TEST_F(RemoteSettingsTest, NoKeysWriteTheDefaultsAndKeepTheMediationBanner) {
    // The one setting here that a missing key must not reset: it stays on, and no switch takes
    // place, so both Admob banners remain loaded.
    m->UseMediationBanner = true;
    AdmobAdsManager::Reviewbool = true;
    Start("{}");
    ASSERT_EQ(fetches, 1);
    EXPECT_EQ(ads->AdsTimerThreshold, 30);
    EXPECT_FALSE(ads->AdmobFirst);
    EXPECT_FALSE(AdsManager::UseInterstitialToUnlock || AdsManager::UseVideoInterstitialToUnlock ||
                 AdsManager::hideBigBannerBool || AdsManager::IsMediationBottomBanner);
    EXPECT_EQ(AdsManager::IdleScreenADThreshold, 15);
    EXPECT_FALSE(AdmobAdsManager::Reviewbool);
    EXPECT_TRUE(m->UseMediationBanner);
    EXPECT_TRUE(Loaded(0) && Loaded(1));
}

TEST_F(RemoteSettingsTest, KeysReachTheirTargets) {
    Start(R"({"AdTimer": 60, "AdmobFirst": true, "UseInterstitialToUnlock": true,
              "IdleScreenADThreshold": 7, "reviewbool_1": true})");
    EXPECT_EQ(ads->AdsTimerThreshold, 60);
    // The scene value was true already, but a missing key would have written false, so true here
    // still shows that the key was read.
    EXPECT_TRUE(ads->AdmobFirst);
    EXPECT_TRUE(AdsManager::UseInterstitialToUnlock);
    EXPECT_EQ(AdsManager::IdleScreenADThreshold, 7);
    EXPECT_TRUE(AdmobAdsManager::Reviewbool);
}

struct SwitchCase {
    const char* name;
    bool bottom;     // IsMediationBottomBanner on the server
    bool alreadyOn;  // UseMediationBanner set in the scene
    // Which Admob banners should remain. Mediation takes over one edge and the banner there goes:
    // with bottom set, the top one stays and the bottom one is unloaded. If mediation was on
    // already, nothing moves and both stay.
    bool topLoaded, bottomLoaded;
};

class BannerSwitchTest : public RemoteSettingsTest,
                         public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(BannerSwitchTest, MovesTheBannerToMediationInOneCall) {
    const SwitchCase& c = GetParam();
    m->UseMediationBanner = c.alreadyOn;
    Start(c.bottom ? R"({"UseMediationBanner": true, "IsMediationBottomBanner": true})"
                   : R"({"UseMediationBanner": true})");
    EXPECT_TRUE(m->UseMediationBanner);
    EXPECT_EQ(Loaded(0), c.topLoaded);
    EXPECT_EQ(Loaded(1), c.bottomLoaded);
    // With mediation on from the start no move is expected, so the edge is not checked.
    if (!c.alreadyOn) {
        EXPECT_EQ(mediation->position, c.bottom ? MediationInitialization::BannerEdge::Bottom
                                                : MediationInitialization::BannerEdge::Top);
    }
}

// The names become part of the gtest test names, so they have to be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BannerSwitchTest,
                         ::testing::Values(SwitchCase{"Bottom", true, false, true, false},
                                           SwitchCase{"Top", false, false, false, true},
                                           SwitchCase{"AlreadyOn", true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteSettingsTest, OfflineStartStillFetches) {
    eng.platform().SetInternetReachability(engine::NetworkReachability::NotReachable);
    Start(R"({"AdTimer": 12})");
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(ads->AdsTimerThreshold, 12);
}

TEST_F(RemoteSettingsTest, FailedStartUpAppliesNothing) {
    Start(R"({"AdTimer": 12})", true);
    EXPECT_EQ(fetches, 0);
    // Both values are the fixture's own. Had the defaults been written, they would read 30 and
    // false; had the key been applied, the timer would read 12.
    EXPECT_EQ(ads->AdsTimerThreshold, 45);
    EXPECT_TRUE(AdsManager::IsMediationBottomBanner);
}

TEST_F(RemoteSettingsTest, FailedFetchWithNothingCachedKeepsTheSceneValues) {
    AdmobAdsManager::Reviewbool = true;
    Start(nullptr);
    // A failed fetch is reported too, so this counts reports and not successes.
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(ads->AdsTimerThreshold, 45);
    EXPECT_TRUE(ads->AdmobFirst);
    EXPECT_TRUE(AdmobAdsManager::Reviewbool);
}

}  // namespace
