// The HUD's logic in a small build list (splash, "Menu", hunting scene) with the
// long-lived services in the kept scene and a real data folder for the persister.
// The hunting scene holds only what UIEvents and Hint need; frames are stepped with
// explicit real seconds, so real-time and scaled waits can be told apart.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/util/Log.h"
#include "game/ads/AdsManager.h"
#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameData.h"
#include "game/core/PersistableSO.h"
#include "game/level/Hint.h"
#include "game/level/LevelManager.h"
#include "game/level/UIEvents.h"
#include "game/menu/MainMenu.h"
#include "game/weapon/look/MouseLock.h"
#include "services/analytics/LocalRevenueAnalytics.h"
#include "tests/support/CoreFixture.h"
#include "tests/support/LevelFixture.h"

namespace hudtest {

// Level, score, sound and time-scale settings are class-wide and outlive a test, so the
// constructor resets them. The services are built once and kept across scene loads, while the
// hunting scene is rebuilt on each load.
class HudTest : public coretest::CoreTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    HudTest() {
        // Added before any audio component is created; the null backend lets the tests run without
        // a sound device.
        eng.Add(std::make_unique<engine::AudioSystem>(
            eng, engine::AudioSystem::Options{engine::AudioSystem::Backend::Null}));
        engine::Time::SetTimeScale(1.0f);
        engine::AudioListener::volume = 1.0f;
        AudioManager::isSoundOn = true;
        LevelManager::totalHit = 0;
        LevelManager::Score = 0;
        LevelManager::Rank.clear();
        MainMenu::SelectedLevel = 0;
        MainMenu::isLevelCompleted = false;
        MainMenu::ShowAd = false;

        engine::GameObject& services = scene().Create("Services");
        hub = &services.AddComponent<EventManager>();
        services.AddComponent<AdsManager>();
        audio = &services.AddComponent<AudioManager>();
        audio->Click = leveltest::Clip("Click", 0.05f);
        audio->dead = leveltest::Clip("dead", 0.05f);
        // Pointers to the manager's own references, so the assignment in the loop fills its fields
        // rather than copies.
        for (engine::Ref<engine::AudioSource>* channel :
             {&audio->sfxSource, &audio->soundSource, &audio->soundExtraSource}) {
            auto& source = services.AddComponent<engine::AudioSource>();
            source.playOnAwake = false;
            *channel = source;
        }
        revenue = &services.AddComponent<services::LocalRevenueAnalytics>();
        persister = &services.AddComponent<PersistableSO>();
        persister->persisterName = "ridgeline";
        // The persister and the HUD share this one GameData object, so a change made through
        // either is seen by both.
        persister->levelStatus = data;
        persister->objectsToPersist = {data};
        persister->writeOptions.sync = false;
        // Keeps the object through scene loads; without it the raw pointers taken above would
        // dangle after EnterHunt.
        engine::DontDestroyOnLoad(services);
        hub->onGamePause.AddListener([this] { ++pauses; });
        hub->onGameStart.AddListener([this] { ++resumes; });

        // The order gives the scene indices: Splash 0, Menu 1, Hunt 2. EnterHunt loads by
        // UIEvents::kHuntingScene, so Hunt must stay at the entry that constant selects.
        eng.scenes().SetBuildList({{"Splash", [](engine::Scene&) {}},
                                   {"Menu", [](engine::Scene&) {}},
                                   {"Hunt", [this](engine::Scene& s) { BuildHunt(s); }}});
    }
    ~HudTest() override {
        // A test may end while paused; this restores normal speed for the next one.
        engine::Time::SetTimeScale(1.0f);
        MouseLock::MouseLocked(false);
    }

    void EnterHunt(int level = 0) {
        // Set before the load, so the new scene's components find the level already chosen.
        MainMenu::SelectedLevel = level;
        eng.scenes().LoadScene(UIEvents::kHuntingScene);
        // Two frames let the requested load take place and the new scene run; until then `hud`
        // does not refer to the new scene's HUD.
        Frames(2);
    }

    void BuildHunt(engine::Scene& s) {
        // Counts every build, so a restart shows as a second one even though the scene name is
        // unchanged.
        ++huntBuilds;
        engine::GameObject& canvas = s.Create("HUD");
        canvas.AddComponent<engine::Canvas>();
        auto child = [&](const char* name) -> engine::GameObject& {
            engine::GameObject& go = s.Create(name);
            go.transform().SetParent(&canvas.transform(), false);
            go.AddComponent<engine::UIRect>();
            return go;
        };
        // A child that starts switched off, so a test that finds it open knows something opened
        // it.
        auto panel = [&](const char* name) -> engine::GameObject& {
            engine::GameObject& go = child(name);
            go.SetActive(false);
            return go;
        };
        engine::GameObject& banner = panel("MissionStats");
        // The references are filled in after the component is added, so nothing it does on being
        // added can use them.
        auto& ui = canvas.AddComponent<UIEvents>();
        ui.PausePanel = panel("PausePanel");
        ui.GameOver = panel("GameOver");
        ui.Score = child("Score").AddComponent<engine::Text>();
        ui.Rank = child("Rank").AddComponent<engine::Text>();
        ui.GameOverVisit = child("GameOverVisit").AddComponent<engine::Text>();
        ui.MissionStats = banner.GetComponent<engine::UIRect>();
        ui.statsText = child("statsText").AddComponent<engine::Text>();
        ui.Damage = panel("Damage").AddComponent<engine::Image>();
        ui.ZoomerToggleButton = panel("ZoomerToggleButton");
        ui.Scope = panel("Scope");
        ui.LevelCompletedScore = child("LevelCompletedScore").AddComponent<engine::Text>();
        ui.LevelCompletedRank = child("LevelCompletedRank").AddComponent<engine::Text>();
        ui.LevelCompletedPanel = panel("LevelCompletedPanel");
        ui.LevelCompletedDistance = child("LevelCompletedDistance").AddComponent<engine::Text>();
        ui.scores = &canvas.AddComponent<ScoreManager>();
        ui.data = data;
        ui.WatchRewardedPanel = panel("WatchRewardedPanel");
        engine::GameObject& arrow = s.Create("Arrow");
        // Switched off before Hint is added, so Hint does not run until the arrow is shown.
        arrow.SetActive(false);
        arrow.AddComponent<Hint>();
        ui.Arrow = arrow;
        ui.Zoomer = panel("Zoomer").AddComponent<engine::Slider>();
        // Assigned on every build, so after a reload it refers to the newest HUD.
        hud = ui;
    }

    // Steps `seconds` of real time in frames of kFrame.
    void Seconds(double seconds) {
        // Rounds up to whole frames: 0.04 s takes 3. The small tolerance keeps rounding error in
        // the sum from adding a frame, so 0.05 s also takes 3 and not 4.
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame) Frame();
    }
    // Hides the base class's Frames so that steps go through Frame. The inherited FramesUntil
    // still calls the base version, so sounds during that wait are not counted.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Frame() {
        eng.Frame(kFrame);
        const engine::AudioSource& sfx = *audio->sfxSource;
        // The channel is shared, so the clip is compared too; a click playing there does not
        // count.
        const bool deadSounding = sfx.isPlaying() && sfx.clip == audio->dead;
        // Counts starts, not frames: off, on, on, off, on gives 2. A replay with no silent frame
        // between counts once.
        if (deadSounding && !deadWasSounding) ++deadSounds;
        deadWasSounding = deadSounding;
    }

    // An empty reference reads as closed, and so does an active object under an inactive parent.
    bool Open(const engine::Ref<engine::GameObject>& go) const {
        return go && go->activeInHierarchy();
    }
    const std::string& ActiveScene() { return eng.scenes().activeSceneName(); }
    // The level reports the ad-revenue service received, as "<event> <JSON text>".
    std::vector<std::string> LevelReports() const {
        std::vector<std::string> out;
        // The first parameter must exist and hold a string; otherwise the access throws and the
        // test fails.
        for (const auto& r : revenue->journal()->records())
            if (r.name == "GameData")
                out.push_back(r.name + " " + std::get<std::string>(r.parameters.at(0).value));
        return out;
    }
    std::size_t Reported(const std::string& json) const {
        const auto all = LevelReports();
        // Compares the whole text, so key order and spacing matter; duplicates are counted, which
        // lets a test require exactly one report.
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), "GameData " + json));
    }

    engine::Log::Capture log;
    // Each test has its own copy of the authored data, so progress does not leak between tests.
    std::shared_ptr<GameData> data = std::make_shared<GameData>(GameData::Authored());
    EventManager* hub = nullptr;
    AudioManager* audio = nullptr;
    PersistableSO* persister = nullptr;
    services::LocalRevenueAnalytics* revenue = nullptr;
    // Empty until the hunting scene is first built.
    engine::Ref<UIEvents> hud;
    int huntBuilds = 0;
    int pauses = 0;
    int resumes = 0;
    int deadSounds = 0;
    // The state after the previous Frame, which the next one needs to recognise a start.
    bool deadWasSounding = false;
};

}  // namespace hudtest
