// The hunting scene loaded through the real scene manager and played headless for a
// few seconds: the first wave drops onto the land, lands on it, and moves.
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/Scenes.h"
#include "content/level/Place.h"
#include "content/level/PlaceAmbience.h"
#include "content/level/SoundLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/components/Camera.h"
#include "game/core/EventManager.h"
#include "game/core/GameData.h"
#include "game/core/PersistableSO.h"
#include "game/level/Enemy.h"
#include "game/level/LevelManager.h"
#include "game/menu/MainMenu.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class HuntingSceneTest : public ::testing::TestWithParam<int> {
protected:
    HuntingSceneTest() {
        eng.platform().SetDataFolder(dir_);
        eng.platform().SetOperatingSystem("Linux 6.1.0 x86_64");
        eng.platform().SetSystemMemorySizeMB(8192);
        // The ad timer's connectivity check stays on the machine.
        eng.config().Set("ads.pingHost", "127.0.0.1");
        GameData::Shared()->MaxPigs = GameData::kFirstWave;
        MainMenu::SelectedLevel = GetParam();
        content::RegisterScenes(eng.scenes());
    }

    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) eng.Frame(1.0 / 60.0);
    }

    testsupport::TempDir dir_{"hunt"};  // before the engine, which it outlives
    engine::Engine eng;
};

TEST_P(HuntingSceneTest, FirstWaveLandsOnTheGroundAndMoves) {
    ASSERT_TRUE(eng.scenes().LoadScene(content::SceneIndex::Hunting));
    eng.scenes().ProcessPendingLoads();
    EXPECT_EQ(eng.scenes().activeSceneIndex(), content::SceneIndex::Hunting);

    // Started directly, the scene brings its own services, player and camera.
    EXPECT_TRUE(EventManager::Instance);
    EXPECT_TRUE(PersistableSO::Instance);
    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(engine::Camera::main(), nullptr);
    EXPECT_GT(engine::Camera::main()->transform().position().y, player->transform().position().y);
    const auto* terrain = GameObject::Find("Terrain")->GetComponent<engine::TerrainCollider>();
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(GameObject::Find("Terrain")->tag(), "scene");

    Run(0.05f);
    std::vector<GameObject*> animals = GameObject::FindGameObjectsWithTag("enemy");
    ASSERT_EQ(animals.size(), static_cast<size_t>(GameData::kFirstWave));
    std::vector<Vector3> start;
    for (GameObject* a : animals) {
        const Vector3 p = a->transform().position();
        start.push_back(p);
        EXPECT_NEAR(p.x, p.z, 1.0f) << "spawned on the diagonal";
        EXPECT_GT(p.y, terrain->SampleHeight(p.x, p.z) + 1.0f) << "spawned above the ground";
    }

    // Three seconds: long enough to fall 10 m, land and run or stand.
    bool everBelow = false;
    for (int i = 0; i < 180; ++i) {
        eng.Frame(1.0 / 60.0);
        for (GameObject* a : GameObject::FindGameObjectsWithTag("enemy")) {
            const Vector3 p = a->transform().position();
            if (p.y < terrain->SampleHeight(p.x, p.z) - 0.25f) everBelow = true;
        }
    }
    EXPECT_FALSE(everBelow) << "an animal sank into the ground";

    animals = GameObject::FindGameObjectsWithTag("enemy");
    ASSERT_EQ(animals.size(), start.size());
    for (size_t i = 0; i < animals.size(); ++i) {
        const Vector3 p = animals[i]->transform().position();
        const float ground = terrain->SampleHeight(p.x, p.z);
        EXPECT_NEAR(p.y, ground, 0.6f) << animals[i]->name() << " did not land";
        // The ray from above finds the animal standing on the terrain, not under it.
        engine::RaycastHit hit;
        ASSERT_TRUE(
            engine::Physics::Raycast(p + Vector3(0, 50, 0), engine::math::kDown, hit, 100.0f));
    }
    // Wandering: at least one animal has left its landing spot (the others may idle).
    bool moved = false;
    Run(3.0f);
    for (size_t i = 0; i < animals.size(); ++i) {
        Vector3 d = animals[i]->transform().position() - start[i];
        d.y = 0.0f;
        if (engine::math::Magnitude(d) > 1.0f) moved = true;
    }
    EXPECT_TRUE(moved);
}

// The level's place is what the scene builds: its vantage point, and its sound bed
// looping from the first frame.
TEST_P(HuntingSceneTest, TheLevelsPlaceIsBuiltWithItsSoundBed) {
    ASSERT_TRUE(eng.scenes().LoadScene(content::SceneIndex::Hunting));
    eng.scenes().ProcessPendingLoads();
    Run(0.05f);
    const content::Place& place = content::Place::For(GetParam());
    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR(player->transform().position().x, place.vantage.x, 0.01f);
    EXPECT_NEAR(player->transform().position().z, place.vantage.z, 0.01f);
    GameObject* bed = GameObject::Find("Ambience");
    ASSERT_NE(bed, nullptr);
    const auto* source = bed->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip, content::PlaceAmbience::Clip(place));
    EXPECT_NE(source->clip, content::PlaceAmbience::Clip(content::Place::For(GetParam() + 1)));
    // Played into no device, neither the bed nor the music is ever rendered.
    ASSERT_TRUE(source->clip->deferred);
    EXPECT_FALSE(source->clip->deferred->made());
    EXPECT_FALSE(content::SoundLibrary::Get().Get("BG")->deferred->made());
}

INSTANTIATE_TEST_SUITE_P(Levels, HuntingSceneTest, ::testing::Values(0, 1, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
