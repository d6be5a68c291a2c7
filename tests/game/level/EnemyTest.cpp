#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "tests/support/LevelFixture.h"

using leveltest::LevelTest;

namespace {

class EnemyTest : public LevelTest {
protected:
    // The hunting scene without a wave: the tests place their own animals.
    EnemyTest() { Enter(7, 0); }

    // An animal hovering in place: no gravity, no wandering decision for a long time.
    Enemy& Place(const engine::Vector3& at, bool angry,
                 const engine::Template& tmpl = leveltest::TestAnimal()) {
        engine::GameObject& go = engine::Instantiate(tmpl, at, engine::math::kIdentity);
        Enemy& e = *go.GetComponent<Enemy>();
        e.isAngry = angry;
        e.GravityMult = 0.0f;
        e.timethink = 1'000'000;
        e.targetPosition = at;
        return e;
    }

    static engine::Animation& AnimOf(Enemy& e) {
        return *e.Myself->GetComponent<engine::Animation>();
    }
    static bool Tracks(const Enemy& e, const engine::Vector3& p) {
        return std::abs(e.targetPosition.x - p.x) < 1e-4f &&
               std::abs(e.targetPosition.z - p.z) < 1e-4f;
    }
};

TEST_F(EnemyTest, AShotIntoTheSceneryProvokesAngryAnimalsWithinTwentyUnits) {
    player->SetPosition({0.0f, 5.0f, 0.0f});
    Enemy& atTwenty = Place({20.0f, 5.0f, 0.0f}, true);
    Enemy& beyond = Place({0.0f, 5.0f, 20.01f}, true);
    Enemy& calm = Place({-10.0f, 5.0f, 0.0f}, false);  // not one of the level's animals
    Frames();
    hub->OnGroundHit.Invoke();
    player->SetPosition({5.0f, 5.0f, 3.0f});  // a charging animal tracks the player
    Frames();
    EXPECT_TRUE(Tracks(atTwenty, player->position()));
    EXPECT_FALSE(Tracks(beyond, player->position()));
    EXPECT_FALSE(Tracks(calm, player->position()));
    EXPECT_TRUE(AnimOf(atTwenty).IsPlaying("Run"));

    // The calm animal stays calm however close the shots land.
    player->SetPosition({-9.0f, 5.0f, 0.0f});
    hub->OnGroundHit.Invoke();
    Frames();
    EXPECT_FALSE(Tracks(calm, player->position()));
}

TEST_F(EnemyTest, AProvokedAnimalChargesAndAttacksOnce) {
    player->SetPosition({0.0f, 5.0f, 0.0f});
    Enemy& e = Place({10.0f, 5.0f, 0.0f}, true);
    Frames();
    hub->OnGroundHit.Invoke();
    for (int i = 0; i < 60 * 10 && gameOverCount == 0; ++i) Frames();
    EXPECT_EQ(gameOverCount, 1);
    EXPECT_LT(engine::math::Distance(e.transform().position(), player->position()), 3.0f);
    Frames(2);
    EXPECT_TRUE(AnimOf(e).IsPlaying("Attack"));
    Frames(120);
    EXPECT_EQ(gameOverCount, 1);
}

TEST_F(EnemyTest, TwoAnimalsReachingThePlayerRaiseGameOverTwice) {
    player->SetPosition({0.0f, 5.0f, 0.0f});
    Enemy& a = Place({2.9f, 5.0f, 0.0f}, false);
    Enemy& b = Place({0.0f, 5.0f, -2.5f}, true);
    Frames();  // Start, then the distance check sets the attack
    EXPECT_EQ(gameOverCount, 0);
    Frames();
    EXPECT_EQ(gameOverCount, 2);
    EXPECT_TRUE(AnimOf(a).IsPlaying("Attack"));
    EXPECT_TRUE(AnimOf(b).IsPlaying("Attack"));
    Frames(60);
    EXPECT_EQ(gameOverCount, 2);
}

// A test animal with a "leg" collider just below its centre, where the ground ray
// passes: the animal's own body is not ground.
engine::Template AnimalWithLeg() {
    const engine::Template base = leveltest::TestAnimal("LeggedAnimal");
    return engine::Template("LeggedAnimal", [base](engine::GameObject& root) {
        base.BuildInto(root);
        engine::GameObject& leg = root.world().CreateObject("leg", root.scene());
        leg.transform().SetParent(&root.transform(), false);
        leg.transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
        engine::BoxCollider::Def box;
        box.size = {0.1f, 0.1f, 0.1f};
        leg.AddComponent<engine::BoxCollider>(box);
    });
}

TEST_F(EnemyTest, ASpawnedAnimalFallsWithItsOwnGravityUntilItLands) {
    struct Case {
        int level;
        bool withLeg;
        float acceleration;  // 90 × GravityMult × Speed
    };
    for (const Case c : {Case{1, false, 270.0f}, Case{0, false, 540.0f}, Case{1, true, 270.0f}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.withLeg ? " with a leg" : ""));
        if (c.withLeg) animalTemplate = AnimalWithLeg();
        MainMenu::SelectedLevel = c.level;
        data->MaxPigs = 1;
        eng.scenes().LoadScene(0);
        Frames();  // load; the animal is spawned on the next frame
        Frames();
        ASSERT_EQ(Animals().size(), 1u);
        Enemy& e = *Animals().front();
        const float dt = 1.0f / 60.0f;
        std::vector<float> ys;
        ys.push_back(e.transform().position().y);
        for (int i = 0; i < 90; ++i) {
            Frames();
            ys.push_back(e.transform().position().y);
        }
        // Second differences while clearly airborne.
        int airborne = 0;
        for (size_t i = 2; i < ys.size() && ys[i] > 1.0f; ++i, ++airborne) {
            const float accel = (ys[i] - 2.0f * ys[i - 1] + ys[i - 2]) / (dt * dt);
            EXPECT_NEAR(accel, -c.acceleration, c.acceleration * 0.01f) << "frame " << i;
        }
        EXPECT_GE(airborne, 5);
        // Landed on the ground (top face at y = 0) and stays there.
        EXPECT_NEAR(ys.back(), 0.0f, 0.15f);
        EXPECT_NEAR(ys[ys.size() - 10], ys.back(), 0.01f);
    }
}

TEST_F(EnemyTest, TheCallIsSilentWhileSoundIsOff) {
    Enemy& e = Place({50.0f, 5.0f, 50.0f}, false);
    auto* call = e.GetComponent<engine::AudioSource>();
    AudioManager::isSoundOn = false;
    bool played = false;
    for (int i = 0; i < 61 * 60; ++i) {
        Frames();
        played = played || call->isPlaying();
    }
    EXPECT_FALSE(played);
    AudioManager::isSoundOn = true;
    for (int i = 0; i < 61 * 60 && !played; ++i) {
        Frames();
        played = call->isPlaying();
    }
    EXPECT_TRUE(played);
}

}  // namespace
