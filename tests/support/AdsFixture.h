// A fresh headless engine per test with the ad network stand-ins answering at once (or
// by hand in manual mode), and helpers that click the overlay and record the ad layer's
// events and analytics calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/runtime/StandardSubsystems.h"
#include "game/ads/AdAnalytics.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/menu/MainMenu.h"
#include "services/adnetwork/AdNetwork.h"
#include "services/adnetwork/UserConsent.h"
#include "services/ads/FullScreenAdOverlay.h"

namespace adstest {

// Owns listeners on class-wide events, so they go with the test's engine.
class Listener : public engine::Component {};

class AdsTest : public ::testing::Test {
protected:
    AdsTest() {
        engine::Screen::SetSize(1280, 720);
        engine::Screen::SetDpi(160.0f);
        eng.platform().SetOperatingSystem("Linux 6.1.0 x86_64");
        eng.platform().SetSystemMemorySizeMB(8192);
        engine::Config& c = eng.config();
        c.Set("adNetwork.startDelay", 0.0);
        c.Set("adNetwork.countdown", 1.0);
        c.Set("adNetwork.rewardedCountdown", 2.0);
        c.Set("adNetwork.defaultUnit.loadDelay", 0.0);
        c.Set("consent.delay", 0.0);
        engine::AddStandardSubsystems(eng);
        script = std::make_unique<engine::ScriptedInput>(eng.Get<engine::InputSubsystem>());
        AdmobAdsManager::blockAppOpen = false;
        AdmobAdsManager::deviceCheck = false;
        AdmobAdsManager::AdPlacement.clear();
        AdmobAdsManager::Reviewbool = false;
        AdmobAdsManager::firstAppopen = false;
        MainMenu::showad = false;
        listener = &scene().Create("listener").AddComponent<Listener>();
        AdAnalytics::Sent.AddListener(listener,
                                      [this](const AdAnalyticsCall& c) { sent.push_back(c); });
    }
    ~AdsTest() override { script.reset(); }

    engine::Scene& scene() { return eng.scenes().activeScene(); }
    services::AdNetwork& network() { return eng.Get<services::AdNetwork>(); }
    services::FullScreenAdOverlay& overlay() { return eng.Get<services::FullScreenAdOverlay>(); }
    void Unit(std::string_view id, const nlohmann::json& behaviour) {
        eng.config().Set("adNetwork.units", nlohmann::json::object());
        units[std::string(id)] = behaviour;
        eng.config().Set("adNetwork.units", units);
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) eng.Frame(dt);
    }
    void Seconds(double s) {
        for (double t = 0.0; t < s - 1e-9; t += 0.05) eng.Frame(0.05);
    }
    // A player's click on a GUI rectangle of the overlay, and the frames it takes.
    void Click(const engine::Rect& guiRect) {
        script->Click(services::FullScreenAdOverlay::InputPoint(guiRect));
        Frames(3);
    }
    void CloseAd() { Click(overlay().closeButton()); }

    // A manager with unit ids "ih", "im", "il", "rh", "rm", "rl" and "ao", every kind on.
    AdmobAdsManager& MakeManager(bool start = false) {
        engine::GameObject& go = scene().Create("AdmobAdsManager");
        go.SetActive(false);
        auto& m = go.AddComponent<AdmobAdsManager>();
        m.InterstitialHighId = "ih";
        m.InterstitialMediumId = "im";
        m.InterstitialLowId = "il";
        m.RewardedAdIDHigh = "rh";
        m.RewardedAdIDMedium = "rm";
        m.RewardedAdIDLow = "rl";
        m.AppOpenId = "ao";
        m.UseRewardedVideo = true;
        m.UsePaidEvent = true;
        if (!start) {
            // The test drives the waterfalls itself: the SDK counts as started and the
            // manager's own consent flow stops at its first step.
            network().Initialize(nullptr);
            eng.config().Set("consent.updateError", "held by the test");
            Frames(1);
        }
        go.SetActive(true);
        if (!start) {
            Frames(2);
            eng.config().Set("consent.updateError", "");
        }
        return m;
    }

    // Unit ids of the requests made since `from`.
    std::vector<std::string> RequestedSince(size_t from) {
        std::vector<std::string> out;
        const auto& r = network().requests();
        for (size_t i = from; i < r.size(); ++i) out.push_back(r[i].unitId);
        return out;
    }
    std::vector<std::string> Names(AdAnalyticsCall::Service service) const {
        std::vector<std::string> out;
        for (const auto& c : sent)
            if (c.service == service) out.push_back(c.name);
        return out;
    }
    const AdAnalyticsCall* Find(std::string_view name) const {
        for (const auto& c : sent)
            if (c.name == name) return &c;
        return nullptr;
    }

    engine::Engine eng;
    std::unique_ptr<engine::ScriptedInput> script;
    Listener* listener = nullptr;
    nlohmann::json units = nlohmann::json::object();
    std::vector<AdAnalyticsCall> sent;
};

}  // namespace adstest
