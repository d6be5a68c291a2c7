// Bullets on a real physics range: the first sweep, the running sweeps (order,
// once-only, tags, cone, the 2 m floor), prediction and homing, ground hits, wind,
// messages, effects and lifetimes.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "game/weapon/AS_ActionCamera.h"
#include "game/weapon/AS_ActionPreset.h"
#include "game/weapon/AS_Environment.h"
#include "game/weapon/AS_SniperKit.h"
#include "game/weapon/AS_SniperManager.h"
#include "tests/support/BulletFixture.h"

namespace weapontest {
namespace {

using engine::Vector3;
using Names = std::vector<std::string>;

const Vector3 kForward{0.0f, 0.0f, 1.0f};

BulletSetup Straight(std::function<void(AS_Bullet&)> configure = {}) {
    return {false, std::move(configure)};
}

class AS_BulletTest : public BulletRange {};

// --- The first sweep and the running sweeps ----------------------------------

struct FirstSweepCase {
    float distance;
    bool byFirstSweep;
};

TEST_F(AS_BulletTest, TargetWithinTwentyMetresIsHitByTheFirstSweep) {
    for (FirstSweepCase c : {FirstSweepCase{12.0f, true}, FirstSweepCase{25.0f, false}}) {
        hits.clear();
        engine::GameObject& deer = Box("Deer", Vector3(0, 0, c.distance));
        AS_Bullet& bullet = Fire(Vector3(0), kForward);
        Frames(1);
        EXPECT_EQ(hits, c.byFirstSweep ? Names{"Deer"} : Names{}) << c.distance;
        EXPECT_EQ(bullet.firstHit(), c.byFirstSweep);
        Frames(4);
        EXPECT_EQ(hits, Names{"Deer"}) << c.distance;
        EXPECT_TRUE(bullet.isDestroyed());
        engine::Destroy(deer);
        engine::Destroy(bullet.gameObject());
        Frames(1);
    }
}

struct OrderCase {
    const char* label;
    float nearZ;
    float farZ;
};

TEST_F(AS_BulletTest, OneSweepProcessesTheNearerFirstAndStillTheFarther) {
    // 6/14 m lie in the first sweep; 34/40 m in one running sweep (15.8 m per step).
    for (OrderCase c : {OrderCase{"first", 6.0f, 14.0f}, OrderCase{"running", 34.0f, 40.0f}}) {
        hits.clear();
        // Created far first, so the cast's own order cannot pass for sorting.
        engine::GameObject& far = Box("Far", Vector3(0, 0, c.farZ), Vector3(2, 2, 1));
        engine::GameObject& near = Box("Near", Vector3(0, 0, c.nearZ), Vector3(2, 2, 1));
        engine::GameObject& later = Box("Later", Vector3(0, 0, 70.0f));
        AS_Bullet& bullet = Fire(Vector3(0), kForward);
        Frames(10);
        EXPECT_EQ(hits, (Names{"Near", "Far"})) << c.label;
        EXPECT_EQ(bullet.hitCount(), 2) << c.label;
        EXPECT_TRUE(bullet.isDestroyed()) << c.label;
        for (engine::GameObject* go : {&far, &near, &later, &bullet.gameObject()})
            engine::Destroy(*go);
        Frames(1);
    }
}

TEST_F(AS_BulletTest, HitCountMaxEndsTheSweepAtTheNearestHits) {
    Box("C", Vector3(0, 0, 15), Vector3(2, 2, 1));
    Box("A", Vector3(0, 0, 5), Vector3(2, 2, 1));
    Box("B", Vector3(0, 0, 10), Vector3(2, 2, 1));
    AS_Bullet& bullet = Fire(Vector3(0), kForward, {true, [](AS_Bullet& b) {
                                                        b.DestroyWhenHit = false;
                                                        b.HitCountMax = 2;
                                                    }});
    Frames(5);
    EXPECT_EQ(hits, (Names{"A", "B"}));
    EXPECT_TRUE(bullet.isDestroyed());
}

TEST_F(AS_BulletTest, OverlappingSweepsNeverProcessAColliderTwice) {
    // 50 m/s moves 1 m a step, so every 2 m sweep overlaps the one before by half.
    Box("Fence", Vector3(0, 0, 30), Vector3(2, 2, 0.2f));
    Box("Hedge", Vector3(0, 0, 36), Vector3(2, 2, 0.2f));
    AS_Bullet& bullet = Fire(Vector3(0), kForward, Straight([](AS_Bullet& b) {
                                 b.MuzzleVelocity = 50.0f;
                                 b.DestroyWhenHit = false;
                             }));
    Frames(50);
    EXPECT_EQ(hits, (Names{"Fence", "Hedge"}));
    EXPECT_FALSE(bullet.isDestroyed());
}

struct TagCase {
    const char* tag;
    Names expected;
    bool spent;
};

TEST_F(AS_BulletTest, PlayerIsPassedThroughAndSceneSpendsTheBullet) {
    const TagCase cases[] = {
        {"scene", {"Rock"}, true},
        {"Scene", {"Rock", "Deer"}, false},  // tags compare case-sensitively
    };
    for (const TagCase& c : cases) {
        hits.clear();
        engine::GameObject& shooter = Box("Shooter", Vector3(0, 0, 5), Vector3(2), true, "Player");
        engine::GameObject& rock = Box("Rock", Vector3(0, 0, 40), Vector3(2), true, c.tag);
        engine::GameObject& deer = Box("Deer", Vector3(0, 0, 70));
        AS_Bullet& bullet =
            Fire(Vector3(0), kForward, {true, [](AS_Bullet& b) { b.DestroyWhenHit = false; }});
        Frames(10);
        EXPECT_EQ(hits, c.expected) << c.tag;
        EXPECT_EQ(bullet.isDestroyed(), c.spent) << c.tag;
        for (engine::GameObject* go : {&shooter, &rock, &deer, &bullet.gameObject()})
            engine::Destroy(*go);
        Frames(1);
    }
}

TEST_F(AS_BulletTest, HitsBehindTheMuzzleAreIgnored) {
    // The first running sweep reaches 2 m back from the muzzle, through this box.
    Box("Behind", Vector3(0, 0, -1.0f), Vector3(4, 4, 1.2f));
    AS_Bullet& bullet = Fire(Vector3(0), kForward, Straight());
    Frames(3);
    EXPECT_TRUE(hits.empty());
    EXPECT_FALSE(bullet.isDestroyed());
}

struct ConeCase {
    float turnDegrees;
    bool hit;
};

TEST_F(AS_BulletTest, HitsMoreThanSixtyDegreesOffTheShotLineAreIgnored) {
    for (ConeCase c : {ConeCase{45.0f, true}, ConeCase{90.0f, false}, ConeCase{135.0f, false}}) {
        hits.clear();
        AS_Bullet& bullet = Fire(Vector3(0), kForward, Straight());
        Frames(1);  // flies one step down the shot line
        // Something deflects it; a box waits 60 m along the new heading.
        const Vector3 heading = engine::math::Euler(0.0f, c.turnDegrees, 0.0f) * kForward;
        bullet.GetComponent<engine::Rigidbody>()->SetVelocity(heading * 790.0f);
        engine::GameObject& box =
            Box("Side", bullet.transform().position() + heading * 60.0f, Vector3(4));
        Frames(8);
        EXPECT_EQ(hits, c.hit ? Names{"Side"} : Names{}) << c.turnDegrees;
        engine::Destroy(box);
        engine::Destroy(bullet.gameObject());
        Frames(1);
    }
}

struct FloorCase {
    float behind;  // metres from the resting bullet back to the box's near face
    bool hit;
};

TEST_F(AS_BulletTest, ASlowBulletStillSweepsTheLastTwoMetres) {
    for (FloorCase c : {FloorCase{1.6f, true}, FloorCase{2.6f, false}}) {
        hits.clear();
        // 5 m/s: 0.1 m a step, far below the 2 m floor of a sweep.
        AS_Bullet& bullet = Fire(Vector3(0), kForward, Straight([](AS_Bullet& b) {
                                     b.MuzzleVelocity = 5.0f;
                                     b.FirstRaylength = 0.0f;
                                 }));
        Frames(30);
        const float z = bullet.transform().position().z;
        ASSERT_NEAR(z, 3.0f, 0.05f);
        engine::GameObject& box =
            Box("Post", Vector3(0, 0, z - c.behind + 0.1f), Vector3(2, 2, 0.2f));
        Frames(1);
        EXPECT_EQ(hits, c.hit ? Names{"Post"} : Names{}) << c.behind;
        engine::Destroy(box);
        engine::Destroy(bullet.gameObject());
        Frames(1);
    }
}

// --- Prediction and homing -----------------------------------------------------

// Where a shot along +z from the origin at 790 m/s is after `z` metres.
Vector3 OnBallisticPath(float z) {
    const float t = z / 790.0f;
    return Vector3(0.0f, 0.5f * engine::Physics::gravity().y * t * t, z);
}

TEST_F(AS_BulletTest, PredictionLocksTheFirstReceiverOnTheBallisticPath) {
    engine::GameObject& farther = Box("Far", OnBallisticPath(250.0f), Vector3(1.0f));
    engine::GameObject& nearer = Box("Near", OnBallisticPath(150.0f), Vector3(1.0f));
    Box("High", Vector3(0, 0.6f, 100.0f), Vector3(1.0f));  // on the straight line, above the path
    AS_Bullet& bullet = Fire(Vector3(0), kForward);
    Frames(1);
    EXPECT_EQ(bullet.lockedTarget(), &nearer);
    EXPECT_NE(bullet.lockedTarget(), &farther);
    EXPECT_EQ(bullet.preset(), nullptr);  // no action camera, no preset calls
}

TEST_F(AS_BulletTest, PredictionReachesEveryMetreOfItsDetectorLength) {
    struct Case {
        float distance;
        bool locked;
    };
    // Either side of where the path is laid in parts, far out, and past the end.
    const Case cases[] = {{60.0f, true},   {255.6f, true},  {256.4f, true},  {513.0f, true},
                          {1400.0f, true}, {1998.0f, true}, {2040.0f, false}};
    for (const Case& c : cases) {
        engine::GameObject& deer = Box("Deer", OnBallisticPath(c.distance), Vector3(1.0f));
        AS_Bullet& bullet = Fire(Vector3(0), kForward);
        Frames(1);
        EXPECT_EQ(bullet.lockedTarget(), c.locked ? &deer : nullptr) << c.distance;
        engine::Destroy(deer);
        engine::Destroy(bullet.gameObject());
        Frames(1);
    }
}

TEST_F(AS_BulletTest, HomingFollowsThePredictedTargetWithoutAnActionCamera) {
    for (bool homing : {true, false}) {
        hits.clear();
        engine::GameObject& deer = Box("Deer", OnBallisticPath(300.0f), Vector3(1.0f));
        AS_Bullet& bullet =
            Fire(Vector3(0), kForward, {true, [homing](AS_Bullet& b) { b.Homing = homing; }});
        Frames(1);
        ASSERT_EQ(bullet.lockedTarget(), &deer);
        // The deer steps aside after the shot, out of the bullet's ballistic path.
        deer.transform().SetPosition(deer.transform().position() + Vector3(1.5f, 0, 0));
        engine::Physics::SyncTransforms();
        Frames(30);
        EXPECT_EQ(hits, homing ? Names{"Deer"} : Names{}) << "homing " << homing;
        engine::Destroy(deer);
        engine::Destroy(bullet.gameObject());
        Frames(1);
    }
}

// --- Ground hits, messages and effects -------------------------------------------

class Counter : public engine::Component {
public:
    std::vector<std::string> received;
    std::vector<float> damage;
    bool OnMessage(std::string_view name, const std::any& arg) override {
        received.emplace_back(name);
        if (const float* f = std::any_cast<float>(&arg)) damage.push_back(*f);
        return true;
    }
};

engine::Template NamedEffect(const char* name) {
    return engine::Template(name, [](engine::GameObject&) {});
}

struct GroundCase {
    bool receiver;
    bool particle;
    int raised;
};

TEST_F(AS_BulletTest, GroundHitIsRaisedOnlyWithAParticleHitOnAPlainCollider) {
    const GroundCase cases[] = {{false, true, 1}, {false, false, 0}, {true, true, 0}};
    for (const GroundCase& c : cases) {
        int raised = 0;
        events->OnGroundHit.AddListener(events, [&raised] { ++raised; });
        engine::GameObject& ground = Box("Ground", Vector3(0, 0, 10), Vector3(4), c.receiver);
        AS_Bullet& bullet = Fire(Vector3(0), kForward, {true, [&c](AS_Bullet& b) {
                                                            if (c.particle)
                                                                b.ParticleHit = NamedEffect("Dust");
                                                        }});
        Frames(1);
        EXPECT_EQ(raised, c.raised) << c.receiver << c.particle;
        engine::GameObject* dust = engine::GameObject::Find("Dust");
        EXPECT_EQ(dust != nullptr, c.raised == 1);
        if (dust) {
            // Placed at the hit point, facing out of the surface.
            EXPECT_NEAR(dust->transform().position().z, 8.0f, 1e-3f);
            EXPECT_NEAR(dust->transform().forward().z, -1.0f, 1e-4f);
            engine::Destroy(*dust);
        }
        events->OnGroundHit.RemoveAllListeners();
        engine::Destroy(ground);
        engine::Destroy(bullet.gameObject());
        Frames(1);
    }
}

TEST_F(AS_BulletTest, EachHitSendsDamageUpFromTheColliderAndDoHitUpFromTheBullet) {
    engine::GameObject& animal = scene().Create("Animal");
    auto& animalEars = animal.AddComponent<Counter>();
    engine::GameObject& leg = Box("Leg", Vector3(0, 0, 10), Vector3(2), false);
    leg.transform().SetParent(&animal.transform());
    engine::GameObject& rig = scene().Create("Rig");
    auto& rigEars = rig.AddComponent<Counter>();

    AS_Bullet& bullet = Fire(Vector3(0), kForward, {true, [](AS_Bullet& b) { b.Damage = 25; }});
    bullet.transform().SetParent(&rig.transform());
    Frames(1);
    EXPECT_EQ(animalEars.received, Names{"ApplyDamage"});
    EXPECT_EQ(animalEars.damage, std::vector<float>{25.0f});
    EXPECT_EQ(rigEars.received, Names{"DoHit"});
}

TEST_F(AS_BulletTest, ReceiverEffectsLandAtTheHitAndStickWhenAsked) {
    engine::GameObject& deer = Box("Deer", Vector3(0, 0, 10), Vector3(2));
    auto* receiver = deer.GetComponent<RecordingReceiver>();
    receiver->ParticleHit = NamedEffect("Blood");
    receiver->ParticleLifeTime = 0.5f;
    receiver->ParticleFlow = NamedEffect("Trail");
    AS_Bullet& bullet =
        Fire(Vector3(0), kForward, {true, [](AS_Bullet& b) { b.ParticleSticky = true; }});
    Frames(1);
    engine::GameObject* blood = engine::GameObject::Find("Blood");
    ASSERT_NE(blood, nullptr);
    EXPECT_EQ(blood->transform().parent(), &deer.transform());
    EXPECT_NEAR(blood->transform().position().z, 9.0f, 1e-3f);
    engine::GameObject* trail = engine::GameObject::Find("Trail");
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->transform().parent(), &bullet.transform());
    engine::Ref<engine::GameObject> bloodRef(blood);
    Frames(30);  // 0.6 s
    EXPECT_FALSE(bloodRef);
}

// --- Wind, lifetimes and the tracer -------------------------------------------------

TEST_F(AS_BulletTest, WindShiftsTheVelocityByWindTimesFlightTime) {
    const Vector3 wind(3.0f, 0.0f, -1.0f);
    engine::GameObject& weather = scene().Create("Weather");
    weather.AddComponent<AS_Environment>().WindSpeed = wind;
    weather.AddComponent<AS_SniperManager>();
    ASSERT_TRUE(AS_SniperKit::Environment);

    AS_Bullet& bullet = Fire(Vector3(0), kForward, Straight());
    EXPECT_EQ(bullet.WindSpeed, wind);
    Frames(25);  // 0.5 s of flight, one wind step per physics step
    const Vector3 v = bullet.GetComponent<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, wind.x * 0.5f, 1e-3f);
    EXPECT_NEAR(v.z, 790.0f + wind.z * 0.5f, 1e-2f);
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
}

TEST_F(AS_BulletTest, BulletIsRemovedAfterItsLifeOrSoonAfterItIsSpent) {
    for (bool hit : {true, false}) {
        engine::GameObject* box = hit ? &Box("Deer", Vector3(0, 0, 10)) : nullptr;
        engine::Ref<AS_Bullet> bullet = &Fire(Vector3(0), kForward);
        const int removedAfter = hit ? 100 : 150;  // DestroyDuration 2 s, LifeTime 3 s
        Frames(removedAfter - 2);
        EXPECT_TRUE(bullet) << "hit " << hit;
        Frames(4);
        EXPECT_FALSE(bullet) << "hit " << hit;
        if (box) engine::Destroy(*box);
        Frames(1);
    }
}

TEST_F(AS_BulletTest, DebugTracerNamesItsSweep) {
    engine::Template tracer(
        "Tracer", [](engine::GameObject& go) { go.AddComponent<engine::LineRenderer>(); });
    Fire(Vector3(0), kForward, Straight([tracer](AS_Bullet& b) { b.lineRenderer = tracer; }));
    Frames(1);
    engine::GameObject* first = engine::GameObject::Find("laser 20 direction (0.00, 0.00, 1.00)");
    ASSERT_NE(first, nullptr);
    auto* line = first->GetComponent<engine::LineRenderer>();
    EXPECT_EQ(line->GetPosition(1), Vector3(0, 0, 20));
}

// --- Reports to the action camera --------------------------------------------------

// Notes every call a bullet makes, then lets the base keep the camera's flags.
class RecordingPreset : public AS_ActionPreset {
public:
    std::vector<std::string> calls;
    void Shoot(engine::GameObject& bullet) override {
        calls.push_back("Shoot");
        AS_ActionPreset::Shoot(bullet);
    }
    void FirstDetected(AS_Bullet& b, AS_BulletHiter& r, const Vector3& p) override {
        calls.push_back("FirstDetected " + r.gameObject().name());
        AS_ActionPreset::FirstDetected(b, r, p);
    }
    void TargetDetected(AS_Bullet& b, AS_BulletHiter& r, const Vector3& p) override {
        calls.push_back("TargetDetected " + r.gameObject().name());
        AS_ActionPreset::TargetDetected(b, r, p);
    }
    void TargetHited(AS_Bullet& b, AS_BulletHiter& r, const Vector3& p) override {
        calls.push_back("TargetHited " + r.gameObject().name());
        AS_ActionPreset::TargetHited(b, r, p);
    }
    void OnBulletDestroy() override {
        calls.push_back("OnBulletDestroy");
        AS_ActionPreset::OnBulletDestroy();
    }
};

struct ReportCase {
    const char* label;
    float distance;
    bool receiver;
    Names expected;
    bool hitTarget;  // the camera's flag after the shot
};

TEST_F(AS_BulletTest, TheChosenPresetHearsEachStageOfTheShot) {
    engine::GameObject& camObject = scene().Create("ActionCamera");
    auto& preset = camObject.AddComponent<RecordingPreset>();
    auto& cam = camObject.AddComponent<AS_ActionCamera>();
    cam.ActionPresets = {&preset};
    Frames(1);
    const ReportCase cases[] = {
        // Within the first sweep: the camera only hears the shot and its end.
        {"near", 12.0f, true, {"Shoot", "OnBulletDestroy"}, false},
        {"far",
         150.0f,
         true,
         {"Shoot", "FirstDetected Deer", "TargetDetected Deer", "TargetHited Deer",
          "OnBulletDestroy"},
         true},
        // Spent on scenery: the view ends and time is asked back to normal.
        {"ground", 150.0f, false, {"Shoot", "OnBulletDestroy"}, false},
    };
    for (const ReportCase& c : cases) {
        preset.calls.clear();
        cam.HitTarget = false;
        cam.timeSetByASK = false;
        engine::GameObject& deer =
            Box("Deer", OnBallisticPath(c.distance), Vector3(1.5f), c.receiver);
        AS_Bullet& bullet = Fire(Vector3(0), kForward);
        EXPECT_EQ(bullet.preset(), &preset);
        Frames(20);
        EXPECT_EQ(preset.calls, c.expected) << c.label;
        EXPECT_EQ(cam.HitTarget, c.hitTarget) << c.label;
        EXPECT_EQ(cam.timeSetByASK, !c.hitTarget) << c.label;
        engine::Destroy(deer);
        engine::Destroy(bullet.gameObject());
        Frames(1);
    }
}

// A bullet reports to the camera a search of the active objects would find first:
// none, one, or the first of several, and never one switched off or destroyed.
TEST_F(AS_BulletTest, EachShotReportsToTheFirstActionCameraStillInTheScene) {
    struct Rig {
        engine::GameObject* object;
        AS_ActionPreset* preset;
    };
    const auto makeCamera = [this](const char* name) {
        engine::GameObject& go = scene().Create(name);
        auto& preset = go.AddComponent<RecordingPreset>();
        go.AddComponent<AS_ActionCamera>().ActionPresets = {&preset};
        return Rig{&go, &preset};
    };
    const auto presetOfShot = [this] {
        AS_Bullet& bullet = Fire(Vector3(0), kForward);
        AS_ActionPreset* preset = bullet.preset();
        engine::Destroy(bullet.gameObject());
        Frames(1);
        return preset;
    };

    EXPECT_EQ(presetOfShot(), nullptr) << "no camera";
    const Rig first = makeCamera("First");
    Frames(1);
    EXPECT_EQ(presetOfShot(), first.preset) << "one camera";
    first.object->SetActive(false);
    EXPECT_EQ(presetOfShot(), nullptr) << "the only camera switched off";
    const Rig second = makeCamera("Second");
    Frames(1);
    EXPECT_EQ(presetOfShot(), second.preset) << "the first switched off";
    first.object->SetActive(true);
    EXPECT_EQ(presetOfShot(), first.preset) << "both on";
    engine::Destroy(*first.object);
    Frames(1);
    EXPECT_EQ(presetOfShot(), second.preset) << "the first destroyed";
    engine::Destroy(*second.object->GetComponent<AS_ActionCamera>());
    Frames(1);
    EXPECT_EQ(presetOfShot(), nullptr) << "all gone";
}

}  // namespace
}  // namespace weapontest
