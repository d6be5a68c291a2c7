// The marksman on a rifle range with real bullets: a head-sized target crossing far
// away in a strong crosswind, with the bullets' homing off, so only a shot that
// allows for lead, drop and wind can strike it.
#include <memory>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/physics/Rigidbody.h"
#include "game/bot/Marksman.h"
#include "game/core/EventManager.h"
#include "game/level/DamageManager.h"
#include "game/level/Hit_Head.h"
#include "game/menu/MainMenu.h"
#include "game/weapon/AS_Bullet.h"
#include "game/weapon/AS_Environment.h"
#include "game/weapon/AS_SniperManager.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "tests/support/ControlsFixture.h"
#include "tests/support/StillClip.h"

namespace {

using namespace controlstest;

using testsupport::StillClip;

// Moves its object at a steady velocity.
class Walker : public engine::Component {
public:
    Vector3 velocity{0.0f};
    void Update() override {
        transform().SetPosition(transform().position() + velocity * engine::Time::deltaTime());
    }
};

// Gives each test a range with events, wind, floor and a camera rig holding the rifle. The test
// adds the target and then the marksman, so the bot finds the rest in place from its first frame.
class MarksmanRangeTest : public ControlsTest {
protected:
    void SetUp() override {
        MainMenu::SelectedWeapon = 0;
        // The counters are static and would otherwise carry shots over from the previous test.
        Marksman::runStats = {};
        scene().Create("Events").AddComponent<EventManager>();
        engine::GameObject& weather = scene().Create("Environment");
        // The wind blows along x, the same axis the target crosses on, so the aim has to combine
        // drift and lead in one sideways correction.
        weather.AddComponent<AS_Environment>().WindSpeed = {6.0f, 0.0f, 0.0f};
        weather.AddComponent<AS_SniperManager>();
        Floor(20.0f);
        rig = MakeRig();
        Rifle();
        Frames(10);
    }

    void Rifle() {
        engine::World::BuildScope build(eng.world());
        engine::GameObject& holderObject = scene().Create("WeaponRig");
        holderObject.transform().SetParent(&rig.camera->transform(), false);
        auto& holder = holderObject.AddComponent<GunHanddle>();
        holder.FPScamera = rig.camera;
        engine::GameObject& go = scene().Create("Rifle");
        go.transform().SetParent(&holderObject.transform(), false);
        auto& anim = go.AddComponent<engine::Animation>();
        anim.playAutomatically = false;
        // The clips give the gun the names, lengths and wrap modes it plays by; nothing starts
        // until it is asked for, as automatic play is off.
        anim.AddClip(StillClip("Idle", 1.0f, engine::WrapMode::Loop));
        anim.AddClip(StillClip("Shoot", 0.3f, engine::WrapMode::Once));
        anim.AddClip(StillClip("Bolt", 0.8f, engine::WrapMode::ClampForever));
        anim.AddClip(StillClip("Reload", 1.5f, engine::WrapMode::ClampForever));
        gun = &go.AddComponent<Gun>();
        // Homing is switched off inside the template, so it holds for every bullet built from it.
        gun->Bullets = engine::Template("Bullet", [](engine::GameObject& root) {
            root.AddComponent<engine::Rigidbody>();
            root.AddComponent<AS_Bullet>().Homing = false;
        });
        gun->ZoomFOVLists = {30.0f, 15.0f, 8.0f, 4.0f};
        gun->KickPower = 8.0f;
    }

    // A target the size of an animal's head, `distance` metres ahead, crossing.
    DamageManager& Target(float distance, const Vector3& velocity) {
        engine::World::BuildScope build(eng.world());
        engine::GameObject& root = scene().Create("Deer");
        root.SetTag("enemy");
        // Starts 20 m to the left. At 5 m/s it is straight ahead after 4 s and 20 m to the right
        // after 8 s, which is the length of the crossing test.
        root.transform().SetPosition({-20.0f, 3.0f, distance});
        root.AddComponent<Walker>().velocity = velocity;
        auto& damage = root.AddComponent<DamageManager>();
        damage.hp = 1000000;  // never dies: every shot is one more chance to miss
        engine::GameObject& head = scene().Create("Head");
        head.transform().SetParent(&root.transform(), false);
        // The only collider on the target, a 0.3 m cube. There is no body to strike, so a shot
        // that is slightly off hits nothing instead of counting as a body hit.
        head.AddComponent<engine::BoxCollider>(engine::BoxCollider::Def{.size = Vector3(0.3f)});
        head.AddComponent<Hit_Head>();
        return damage;
    }

    Rig rig;
    Gun* gun = nullptr;
};

}  // namespace

TEST_F(MarksmanRangeTest, LeadsACrossingTargetThroughDropAndWind) {
    DamageManager& deer = Target(220.0f, {5.0f, 0.0f, 0.0f});
    auto& bot = scene().Create("Marksman").AddComponent<Marksman>();
    bot.ReactionTime = 0.1f;
    Frames(400);  // 8 s with 0.02 s frames
    const Marksman::Stats& s = Marksman::runStats;
    EXPECT_GE(s.shots, 3);
    EXPECT_EQ(s.hitsHead, s.shots);  // every bullet struck the moving head
    EXPECT_EQ(s.hitsBody, 0);
    // Each head hit takes 30, so three shots leave 999910. This checks the hits apart from the
    // bot's own counters, and it holds only if no bullet is still in flight when the frames end.
    EXPECT_EQ(deer.hp, 1000000 - 30 * s.shots);
    EXPECT_TRUE(gun->Zooming);  // it shot through the scope
}

TEST_F(MarksmanRangeTest, HoldsFireWhileTheTargetIsOutOfSightAndStopsAfterTheLevel) {
    DamageManager& deer = Target(120.0f, Vector3(0.0f));
    // A wall between the rig and the target.
    engine::GameObject& wall = scene().Create("Wall");
    // Spans x from -100 to 100 and y from -8 to 12 at 10 m, far wider and higher than the line to
    // the target at 120 m.
    wall.transform().SetPosition({0.0f, 2.0f, 10.0f});
    wall.AddComponent<engine::BoxCollider>(engine::BoxCollider::Def{.size = {200.0f, 20.0f, 1.0f}});
    // Brings the physics up to date with the wall's position before the bot first looks for its
    // target.
    engine::Physics::SyncTransforms();
    scene().Create("Marksman").AddComponent<Marksman>();
    Frames(200);
    EXPECT_EQ(Marksman::runStats.shots, 0);

    engine::Destroy(wall);
    Frames(250);
    // Taken before the level ends; the count after another 200 frames must be the same.
    const int shots = Marksman::runStats.shots;
    EXPECT_GE(shots, 1);
    EXPECT_EQ(Marksman::runStats.hitsHead, shots);

    EventManager::Instance->onLevelCompleted.Invoke();
    Frames(200);
    EXPECT_EQ(Marksman::runStats.shots, shots);
    EXPECT_EQ(Marksman::runStats.levelCompleted, 1);
    EXPECT_EQ(deer.hp, 1000000 - 30 * shots);
}

TEST_F(MarksmanRangeTest, ALesserHandMissesAFarHeadAndRepeatsItsMissesPerSeed) {
    // The same crossing head at 220 m as above, which the expert strikes every time.
    struct Run {
        int shots = 0, hits = 0;
        bool operator==(const Run&) const = default;
    };
    const auto play = [&](const char* skill, uint64_t seed) {
        Marksman::runStats = {};
        DamageManager& deer = Target(220.0f, {5.0f, 0.0f, 0.0f});
        auto& bot = scene().Create("Marksman").AddComponent<Marksman>();
        bot.UseSkill(*MarksmanSkill::Named(skill), seed);
        EXPECT_EQ(bot.skill().name, std::string(skill));
        Frames(600);
        engine::Destroy(bot.gameObject());
        engine::Destroy(deer.gameObject());
        Frames(1);
        return Run{Marksman::runStats.shots,
                   Marksman::runStats.hitsHead + Marksman::runStats.hitsBody};
    };
    const Run novice = play("novice", 5);
    EXPECT_GE(novice.shots, 3);
    // Two thirds of a degree of hand at 220 m against a 0.3 m head (0.08 degrees).
    EXPECT_LT(novice.hits * 2, novice.shots) << novice.hits << " of " << novice.shots;
    EXPECT_EQ(play("novice", 5), novice);  // the same seed, the same hand
    const Run expert = play("expert", 5);
    EXPECT_EQ(expert.hits, expert.shots);
    EXPECT_FALSE(MarksmanSkill::Named("champion"));
}
