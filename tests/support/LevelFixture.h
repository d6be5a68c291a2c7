// A small hunting scene for the level-flow and animal tests: the long-lived services,
// a flat ground box, the player at the origin, the spawner with one capsule animal
// per level, the level flow and its two HUD labels. Real physics, real frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "game/ads/AdsManager.h"
#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameData.h"
#include "game/level/Enemy.h"
#include "game/level/LevelManager.h"
#include "game/level/PigSpawner.h"
#include "game/menu/MainMenu.h"

namespace leveltest {

inline constexpr int kLevels = 8;  // 0..6 with ambience, 7 beyond the table
inline constexpr float kTemplateSpeed = 3.0f;

inline engine::AudioClipPtr Clip(std::string name, float seconds = 0.5f) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->frequency = 8000;
    clip->samples.assign(static_cast<size_t>(seconds * 8000.0f), int16_t{0});
    return clip;
}

inline engine::AnimationClipPtr Still(std::string name, engine::WrapMode wrap) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = std::move(name);
    clip->length = 1.0f;
    clip->wrapMode = wrap;
    return clip;
}

// A capsule animal 1 unit tall with a model child that carries the three clips.
inline engine::Template TestAnimal(std::string name = "TestAnimal") {
    return engine::Template(std::move(name), [](engine::GameObject& root) {
        root.SetTag("enemy");
        engine::CharacterController::Def body;
        body.center = {0.0f, 0.5f, 0.0f};
        body.radius = 0.3f;
        body.height = 1.0f;
        root.AddComponent<engine::CharacterController>(body);
        auto& call = root.AddComponent<engine::AudioSource>();
        call.playOnAwake = false;
        call.clip = Clip("AnimalCall");
        engine::GameObject& model = root.world().CreateObject("Model", root.scene());
        model.transform().SetParent(&root.transform(), false);
        auto& anim = model.AddComponent<engine::Animation>();
        anim.playAutomatically = false;
        anim.AddClip(Still("Run", engine::WrapMode::Loop));
        anim.AddClip(Still("Idle", engine::WrapMode::Loop));
        anim.AddClip(Still("Attack", engine::WrapMode::Once));
        auto& enemy = root.AddComponent<Enemy>();
        enemy.Myself = model.transform();
        enemy.Speed = kTemplateSpeed;
    });
}

class LevelTest : public ::testing::Test {
protected:
    LevelTest() {
        // The ad timer's connectivity check echoes to this host: tests stay on the machine.
        eng.config().Set("ads.pingHost", "127.0.0.1");
        eng.Add(std::make_unique<engine::AudioSystem>(
            eng, engine::AudioSystem::Options{engine::AudioSystem::Backend::Null}));
        LevelManager::totalHit = 0;
        LevelManager::Score = 0;
        LevelManager::Rank.clear();
        MainMenu::SelectedLevel = 0;
        AudioManager::isSoundOn = true;
        data->MaxPigs = 2;

        engine::GameObject& services = scene().Create("Services");
        hub = &services.AddComponent<EventManager>();
        ads = &services.AddComponent<AdsManager>();
        audio = &services.AddComponent<AudioManager>();
        audio->BG = Clip("BG");
        audio->Lion = Clip("Lion");
        audio->Tiger = Clip("Tiger");
        audio->Lioness = Clip("Lioness");
        audio->Gurilla = Clip("Gurilla");
        audio->Hyena = Clip("Hyena");
        audio->Rhino = Clip("Rhino");
        // The three channels as the scene editor sets them, so none has to be made.
        for (engine::Ref<engine::AudioSource>* channel :
             {&audio->sfxSource, &audio->soundSource, &audio->soundExtraSource}) {
            auto& source = services.AddComponent<engine::AudioSource>();
            source.playOnAwake = false;
            *channel = source;
        }
        engine::DontDestroyOnLoad(services);

        eng.scenes().SetBuildList({{"Hunt", [this](engine::Scene& s) { BuildHunt(s); }}});
        hub->onGameCompleted.AddListener([this] {
            waveSizesHeard.push_back(data->MaxPigs);
            aliveAtWaveEvent.push_back(static_cast<int>(Animals().size()));
        });
        hub->onLevelCompleted.AddListener([this] { ++levelCompletedCount; });
        hub->onGameOver.AddListener([this] { ++gameOverCount; });
    }

    // Loads the hunting scene and runs its first frame (the level flow's Start).
    void Enter(int level, int startWave) {
        MainMenu::SelectedLevel = level;
        data->MaxPigs = startWave;
        eng.scenes().LoadScene(0);
        Frames(2);
    }

    void BuildHunt(engine::Scene& s) {
        engine::GameObject& ground = s.Create("Ground");
        ground.SetTag("scene");
        engine::BoxCollider::Def box;
        box.size = {400.0f, 1.0f, 400.0f};
        ground.AddComponent<engine::BoxCollider>(box);
        ground.transform().SetPosition({0.0f, -0.5f, 0.0f});  // top face at y = 0

        engine::GameObject& playerObject = s.Create("Player");
        playerObject.SetTag("Player");
        player = playerObject.transform();

        engine::GameObject& spawnerObject = s.Create("PigSpawner");
        auto& spawner = spawnerObject.AddComponent<PigSpawner>();
        for (int i = 0; i < kLevels; ++i) spawner.Animals.push_back(animalTemplate);
        spawner.player = playerObject;

        engine::GameObject& hud = s.Create("HUD");
        auto& stats = hud.AddComponent<engine::Text>();
        engine::GameObject& huntsObject = s.Create("Hunts");
        auto& hunts = huntsObject.AddComponent<engine::Text>();
        statsText = stats;
        huntsText = hunts;

        auto& flow = s.Create("LevelManager").AddComponent<LevelManager>();
        flow.pigSpwaner = spawner;
        flow.StatsText = stats;
        flow.PigsHitCount = hunts;
        flow.gameData = data;
    }

    void SilenceChannels() {
        for (engine::AudioSource* s :
             {audio->sfxSource.Get(), audio->soundSource.Get(), audio->soundExtraSource.Get()}) {
            s->Stop();
            s->clip = nullptr;
        }
    }

    std::vector<Enemy*> Animals() { return engine::FindObjectsOfType<Enemy>(); }

    // An animal dies the way the damage code kills it: the kill is raised while it is
    // still active, then it is switched off and removed a second later.
    void Kill() {
        std::vector<Enemy*> alive = Animals();
        ASSERT_FALSE(alive.empty()) << "no animal left to kill";
        engine::GameObject& go = alive.front()->gameObject();
        engine::Destroy(go, 1.0f);
        hub->OnPigShoot.Invoke();
        go.SetActive(false);
    }

    int AdRequests() const { return static_cast<int>(log.Count("ShowVideoAdOnTimer PigShoot")); }

    engine::Scene& scene() { return eng.scenes().activeScene(); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) eng.Frame(1.0 / 60.0);
    }

    engine::Log::Capture log;
    engine::Template animalTemplate = TestAnimal();  // the animal of every level
    engine::Engine eng;
    std::shared_ptr<GameData> data = std::make_shared<GameData>(GameData::Authored());
    EventManager* hub = nullptr;
    AdsManager* ads = nullptr;
    AudioManager* audio = nullptr;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Text> statsText;
    engine::Ref<engine::Text> huntsText;
    std::vector<int> waveSizesHeard;    // gameData->MaxPigs as each onGameCompleted is heard
    std::vector<int> aliveAtWaveEvent;  // animals still active as it is heard
    int levelCompletedCount = 0;
    int gameOverCount = 0;
};

}  // namespace leveltest
