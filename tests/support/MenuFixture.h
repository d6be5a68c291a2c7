// A fresh engine with null sound and a build list of three small scenes, the menu's
// class-wide flags reset, and the long-lived ad and audio objects the menus call.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdsManager.h"
#include "game/core/AudioManager.h"
#include "game/menu/MainMenu.h"
#include "tests/support/CoreFixture.h"

namespace menutest {

inline engine::AudioClipPtr MakeClip(const std::string& name, float seconds = 20.0f) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->frequency = 8000;
    clip->samples.assign(static_cast<size_t>(seconds * 8000.0f), 0);
    return clip;
}

class MenuTest : public coretest::CoreTest {
protected:
    MenuTest() {
        MainMenu::SelectedLevel = 0;
        MainMenu::SelectedWeapon = 0;
        MainMenu::isLevelCompleted = false;
        MainMenu::ShowAd = false;
        MainMenu::showad = false;
        AdmobAdsManager::firstAppopen = false;
        AudioManager::isSoundOn = true;
        audio = &eng.Add(std::make_unique<engine::AudioSystem>(
            eng, engine::AudioSystem::Options{engine::AudioSystem::Backend::Null}));
        // Scene 0 and 1 are filled by the test; scene 2 stands for the hunting scene.
        eng.scenes().SetBuildList({{"Splash", [this](engine::Scene& s) { BuildSplash(s); }},
                                   {"Menu", [this](engine::Scene& s) { BuildMenu(s); }},
                                   {"Hunting", [](engine::Scene& s) { s.Create("Hunt"); }}});
    }
    // Not in the constructor: the scene builders are the derived fixture's.
    void SetUp() override { LoadNow(0); }
    ~MenuTest() override { AudioManager::isSoundOn = true; }

    virtual void BuildSplash(engine::Scene& s) { LongLived(s); }
    virtual void BuildMenu(engine::Scene&) {}

    // The ads orchestrator, the ad-network manager and the audio manager, kept across
    // loads as the game keeps them.
    void LongLived(engine::Scene& s) {
        engine::GameObject& ads = s.Create("AdsManager");
        ads.AddComponent<AdsManager>();
        engine::DontDestroyOnLoad(ads);
        // Awake only: its own start-up (consent, the SDK) is not what these tests play.
        engine::GameObject& network = s.Create("AdmobAdsManager");
        network.SetActive(false);
        network.AddComponent<AdmobAdsManager>().SetEnabled(false);
        network.SetActive(true);
        auto& am = s.Create("AudioManager").AddComponent<AudioManager>();
        am.MainMenu = MakeClip("MainMenu");
        am.Click = MakeClip("Click", 0.2f);
    }

    void LoadNow(int index) {
        ASSERT_TRUE(eng.scenes().LoadScene(index));
        eng.scenes().ProcessPendingLoads();
    }
    const std::string& ActiveScene() { return eng.scenes().activeSceneName(); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    engine::AudioSystem* audio = nullptr;
};

}  // namespace menutest
