/*
 * Runs the components that create or notice objects on a level: a spawner that keeps a number of
 * copies around itself, an area that switches on by the player's distance, and a trigger volume on
 * the player. The tests build their objects by hand in the scene the fixture enters, advance it by
 * fixed frames and then look at tagged objects, public fields and the log. Timings rest on 60
 * frames making one second.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/components/MeshRenderer.h"
#include "game/level/EnemySpawner.h"
#include "game/level/PlayerScript.h"
#include "game/level/Spawner.h"
#include "tests/support/LevelFixture.h"

using leveltest::LevelTest;

namespace {

class SpawnersTest : public LevelTest {
protected:
    SpawnersTest() { Enter(7, 0); }

    // The template does nothing but set a tag, which is how Crates() finds the copies.
    static engine::Template Crate() {
        return engine::Template("Crate", [](engine::GameObject& root) { root.SetTag("crate"); });
    }
    std::vector<engine::GameObject*> Crates() {
        return engine::GameObject::FindGameObjectsWithTag("crate");
    }
    // A flat terrain 2 units above the ground box, around the origin.
    void AddTerrain() {
        engine::GameObject& go = scene().Create("Terrain");
        // The terrain is 100 units wide and starts at its corner, so -50 centres it on the origin
        // and puts the spawner at (10, 10) well inside it.
        go.transform().SetPosition({-50.0f, 0.0f, -50.0f});
        go.AddComponent<engine::TerrainCollider>(engine::TerrainCollider::Def{
            2, 2, {2.0f, 2.0f, 2.0f, 2.0f}, engine::Vector2(100.0f, 100.0f)});
    }
    // Sets the fields while the build scope is still open, before the first frame runs. The
    // spawner is to hold 3 crates within 5 units of (10, 10).
    Spawner& MakeSpawner() {
        engine::World::BuildScope scope(eng.world());
        engine::GameObject& go = scene().Create("Spawner");
        go.transform().SetPosition({10.0f, 0.5f, 10.0f});
        go.AddComponent<engine::MeshRenderer>();
        auto& s = go.AddComponent<Spawner>();
        s.Objectman = Crate();
        s.enemyCount = 3;
        s.radiun = 5;
        return s;
    }
};

TEST_F(SpawnersTest, SpawnerKeepsItsCountOnTheGroundAroundItself) {
    AddTerrain();
    Spawner& spawner = MakeSpawner();
    Frames();
    EXPECT_FALSE(spawner.GetComponent<engine::MeshRenderer>()->enabled());
    const double started = engine::Time::time();
    std::vector<double> at;
    // Twenty seconds is far more than three copies need at a little over 3 s each, so a fourth
    // would have time to show up. A time is noted in each frame where the number of crates grows.
    for (int i = 0; i < 60 * 20; ++i) {
        const size_t before = Crates().size();
        Frames();
        if (Crates().size() > before) at.push_back(engine::Time::time());
    }
    ASSERT_EQ(at.size(), 3u);
    EXPECT_GT(at[0] - started, 3.0);
    EXPECT_LT(at[0] - started, 3.1);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_GT(at[i] - at[i - 1], 3.0);
    for (engine::GameObject* c : Crates()) {
        const engine::Vector3 p = c->transform().position();
        EXPECT_NEAR(p.y, 3.0f, 1e-3f);  // one unit above the terrain it was dropped on
        // With the spawner at 10 and radiun 5, the accepted places run from 10 - 5 = 5 to 14, one
        // short of 15 on the far side. The same holds for z.
        EXPECT_GE(p.x, 5.0f);
        EXPECT_LE(p.x, 14.0f);
        EXPECT_GE(p.z, 5.0f);
        EXPECT_LE(p.z, 14.0f);
    }

    // One goes; the next copy replaces it.
    engine::Destroy(*Crates().front());
    // Four seconds covers one interval of about 3 s, so the missing crate must be back, and the
    // count must not go past 3.
    Frames(60 * 4);
    EXPECT_EQ(Crates().size(), 3u);
}

TEST_F(SpawnersTest, SpawnerWithoutTerrainDropsFromTheRaisedPoint) {
    MakeSpawner();
    // Long enough for the first copy at about 3 s, too short for a second at about 6 s.
    Frames(60 * 4);
    ASSERT_EQ(Crates().size(), 1u);
    EXPECT_NEAR(Crates().front()->transform().position().y, 102.0f, 1e-3f);
    EXPECT_TRUE(log.Contains("no terrain"));
}

TEST_F(SpawnersTest, EnemySpawnerWakesNearThePlayerAndCreatesNothing) {
    engine::GameObject* go = nullptr;
    {
        engine::World::BuildScope scope(eng.world());
        go = &scene().Create("Area");
        go->transform().SetLocalScale({10.0f, 1.0f, 1.0f});
        auto& s = go->AddComponent<EnemySpawner>();
        s.Objectman = {Crate()};
        s.TimeSpawn = 0.5f;
    }
    auto& area = *go->GetComponent<EnemySpawner>();
    // Counted once the area itself exists, so that anything it created later would show as a
    // difference.
    const size_t objects = eng.world().objects().size();
    player->SetPosition({6.0f, 0.0f, 6.0f});  // 8.5 from the spawner at the origin
    Frames(120);
    EXPECT_TRUE(area.OnActive);
    // Now 11.3 units away. The area's x scale of 10 lies between this distance and the 8.5 that
    // woke it.
    player->SetPosition({8.0f, 0.0f, 8.0f});
    Frames();
    EXPECT_FALSE(area.OnActive);
    // The player has not moved, yet with this flag off the area becomes active again.
    area.PlayerEnter = false;
    // Two seconds is four times TimeSpawn, time enough for copies to appear if the area made them.
    Frames(120);
    EXPECT_TRUE(area.OnActive);
    EXPECT_EQ(eng.world().objects().size(), objects);
    EXPECT_TRUE(Crates().empty());
}

// Moves a rock and an animal through the player's volume. Both carry a character controller, so
// what sets them apart is being an animal and not how they move.
TEST_F(SpawnersTest, PlayerScriptNotesAnAnimalEnteringItsVolume) {
    engine::BoxCollider::Def zone;
    zone.size = {2.0f, 2.0f, 2.0f};
    zone.isTrigger = true;
    player->gameObject().AddComponent<engine::BoxCollider>(zone);
    player->gameObject().AddComponent<PlayerScript>();
    player->SetPosition({0.0f, 1.0f, 0.0f});

    engine::GameObject& other = scene().Create("Rock");  // not an animal
    engine::CharacterController::Def rockBody;
    rockBody.center = {0.0f, 1.0f, 0.0f};
    other.AddComponent<engine::CharacterController>(rockBody);
    other.transform().SetPosition({0.0f, 0.2f, -4.0f});
    engine::GameObject& animal =
        engine::Instantiate(leveltest::TestAnimal(), {4.0f, 0.2f, 0.0f}, engine::math::kIdentity);
    animal.GetComponent<Enemy>()->SetEnabled(false);  // moved by hand below
    Frames();
    // Thirty moves of 0.2 add up to 6 units: the animal goes from x = 4 towards -2, the rock from
    // z = -4 towards 2. The volume reaches 1 unit either side of the player.
    for (int i = 0; i < 30; ++i) {
        animal.GetComponent<engine::CharacterController>()->Move({-0.2f, 0.0f, 0.0f});
        other.GetComponent<engine::CharacterController>()->Move({0.0f, 0.0f, 0.2f});
        Frames();
    }
    ASSERT_GT(other.transform().position().z, -0.5f);  // the rock is inside the volume too
    ASSERT_LT(animal.transform().position().x, -1.0f);
    // A single line for the whole passage: the animal is noted on entering, not in each frame it
    // spends inside, and the rock adds none.
    EXPECT_EQ(log.Count("PlayerScript:"), 1u);
    EXPECT_TRUE(log.Contains("'TestAnimal'"));
}

}  // namespace
