// A fresh headless engine per test with the ad network and mediation stand-ins answering
// at once (or by hand in manual mode), and helpers that click the overlay and read the requests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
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
#include "services/adnetwork/AdNetwork.h"
#include "services/adnetwork/FullScreenAdOverlay.h"
#include "services/adnetwork/UserConsent.h"
#include "services/mediation/MediationNetwork.h"
#include "tests/support/CoreFixture.h"

namespace adstest {

// Owns listeners on class-wide events, so they go with the test's engine.
class Listener : public engine::Component {};

class AdNetworkFixture : public coretest::CoreTest {
protected:
    AdNetworkFixture() {
        engine::Screen::SetSize(1280, 720);
        engine::Screen::SetDpi(160.0f);
        engine::Config& c = eng.config();
        c.Set("adNetwork.startDelay", 0.0);
        c.Set("adNetwork.countdown", 1.0);
        c.Set("adNetwork.rewardedCountdown", 2.0);
        c.Set("adNetwork.defaultUnit.loadDelay", 0.0);
        c.Set("consent.delay", 0.0);
        c.Set("mediation.startDelay", 0.0);
        c.Set("mediation.countdown", 1.0);
        c.Set("mediation.rewardedCountdown", 2.0);
        c.Set("mediation.defaultUnit.loadDelay", 0.0);
        engine::AddStandardSubsystems(eng);
        script = std::make_unique<engine::ScriptedInput>(eng.Get<engine::InputSubsystem>());
        listener = &scene().Create("listener").AddComponent<Listener>();
    }
    ~AdNetworkFixture() override { script.reset(); }

    services::AdNetwork& network() { return eng.Get<services::AdNetwork>(); }
    services::FullScreenAdOverlay& overlay() { return eng.Get<services::FullScreenAdOverlay>(); }
    void Unit(std::string_view id, const nlohmann::json& behaviour) {
        eng.config().Set("adNetwork.units", nlohmann::json::object());
        units[std::string(id)] = behaviour;
        eng.config().Set("adNetwork.units", units);
    }
    services::MediationNetwork& mediation() { return eng.Get<services::MediationNetwork>(); }
    // How the mediation network's ad unit ("interstitial", "rewarded_video", "banner") answers.
    void MediationUnit(std::string_view unit, const nlohmann::json& behaviour) {
        eng.config().Set("mediation.units." + std::string(unit), behaviour);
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

    // Unit ids of the requests made since `from`.
    std::vector<std::string> RequestedSince(size_t from) {
        std::vector<std::string> out;
        const auto& r = network().requests();
        for (size_t i = from; i < r.size(); ++i) out.push_back(r[i].unitId);
        return out;
    }
    std::unique_ptr<engine::ScriptedInput> script;
    Listener* listener = nullptr;
    nlohmann::json units = nlohmann::json::object();
};

}  // namespace adstest
