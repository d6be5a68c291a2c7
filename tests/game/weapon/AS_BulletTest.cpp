// Bullets on a real physics range: the first sweep, the running sweeps (order,
// once-only, tags, cone, the 2 m floor), prediction and homing, ground hits, wind,
// messages, effects and lifetimes.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/components/LineRenderer.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/weapon/AS_Environment.h"
#include "game/weapon/AS_SniperKit.h"
#include "game/weapon/AS_SniperManager.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"
#include "game/weapon/actioncam/AS_ActionPreset.h"
#include "tests/support/BulletFixture.h"

namespace weapontest {
namespace {

using engine::Vector3;
using Names = std::vector<std::string>;

// The false goes into the setup's first flag. Shots built this way keep their height: the wind
// test expects a vertical speed of zero after 0.5 s, and at 50 m/s a falling bullet would pass
// under the 2 m high boxes, having dropped about 1.8 m after 30 m at normal gravity.
BulletSetup Straight(std::function<void(AS_Bullet&)> configure = {}) {
    return {false, std::move(configure)};
}

// Gives the plain tests their own suite name. The table suites are instantiated with the same word
// as their prefix, so the filter AS_BulletTest* runs both kinds.
class AS_BulletTest : public BulletRange {};

// --- The first sweep and the running sweeps ----------------------------------

// Each case of a table runs on a fresh range, so one case cannot leak into the next.
template <class Case>
class BulletCases : public BulletRange, public ::testing::WithParamInterface<Case> {};

// The distance runs from the muzzle to the middle of the box, not to its near face.
struct FirstSweepCase {
    float distance;
    bool byFirstSweep;
};

using FirstSweepTest = BulletCases<FirstSweepCase>;

// One frame is a physics step of 0.02 s, so at 790 m/s the bullet covers 15.8 m a frame. Looking
// after the first frame separates a hit by the first sweep from one by a later sweep.
TEST_P(FirstSweepTest, TargetWithinTwentyMetresIsHitByTheFirstSweep) {
    const FirstSweepCase c = GetParam();
    Box("Deer", Vector3(0, 0, c.distance));
    AS_Bullet& bullet = Fire(Vector3(0), kForward);
    Frames(1);
    EXPECT_EQ(hits, c.byFirstSweep ? Names{"Deer"} : Names{});
    EXPECT_EQ(bullet.firstHit(), c.byFirstSweep);
    // Four more frames carry the bullet far beyond 25 m. In the 12 m case the list must still hold
    // a single entry, so the later frames add no second hit.
    Frames(4);
    EXPECT_EQ(hits, Names{"Deer"});
    // A bullet that reports itself destroyed is spent, but its object stays for DestroyDuration,
    // so the reference can still be read here.
    EXPECT_TRUE(bullet.isDestroyed());
}

// One distance on each side of the 20 m reach of the first sweep.
INSTANTIATE_TEST_SUITE_P(AS_BulletTest, FirstSweepTest,
                         ::testing::Values(FirstSweepCase{12.0f, true},
                                           FirstSweepCase{25.0f, false}));

// The label becomes part of the test name, so it must be unique in the table and made of letters,
// digits or underscores.
struct OrderCase {
    const char* label;
    float nearZ;
    float farZ;
};

using OrderTest = BulletCases<OrderCase>;

// A hit that spends the bullet does not cut short the sweep it belongs to: the second box in the
// same sweep is still processed, and the bullet ends after that.
TEST_P(OrderTest, OneSweepProcessesTheNearerFirstAndStillTheFarther) {
    const OrderCase c = GetParam();
    // Created far first, so the cast's own order cannot pass for sorting.
    Box("Far", Vector3(0, 0, c.farZ), Vector3(2, 2, 1));
    Box("Near", Vector3(0, 0, c.nearZ), Vector3(2, 2, 1));
    // Lies beyond the sweep that spends the bullet. Ten frames would cover 158 m, so this box
    // would show up in the hits if the bullet went on sweeping.
    Box("Later", Vector3(0, 0, 70.0f));
    AS_Bullet& bullet = Fire(Vector3(0), kForward);
    Frames(10);
    EXPECT_EQ(hits, (Names{"Near", "Far"}));
    EXPECT_EQ(bullet.hitCount(), 2);
    EXPECT_TRUE(bullet.isDestroyed());
}

// 6/14 m lie in the first sweep; 34/40 m in one running sweep (15.8 m per step).
INSTANTIATE_TEST_SUITE_P(AS_BulletTest, OrderTest,
                         ::testing::Values(OrderCase{"first", 6.0f, 14.0f},
                                           OrderCase{"running", 34.0f, 40.0f}),
                         [](const auto& info) { return std::string(info.param.label); });

// The boxes stand at 5, 10 and 15 m, within the first sweep, and are created out of order.
// Stopping at two hits must leave out the farthest one, C, which holds only if the hits are sorted
// before they are counted.
TEST_F(AS_BulletTest, HitCountMaxEndsTheSweepAtTheNearestHits) {
    Box("C", Vector3(0, 0, 15), Vector3(2, 2, 1));
    Box("A", Vector3(0, 0, 5), Vector3(2, 2, 1));
    Box("B", Vector3(0, 0, 10), Vector3(2, 2, 1));
    AS_Bullet& bullet = Fire(Vector3(0), kForward, {true, [](AS_Bullet& b) {
                                                        // With this off, a hit alone does not spend the
                                                        // bullet, so the end seen below comes from the hit
                                                        // limit.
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
    // A second collider shows that the bullet remembers which colliders it has processed and does
    // not simply stop recording after its first hit.
    Box("Hedge", Vector3(0, 0, 36), Vector3(2, 2, 0.2f));
    AS_Bullet& bullet = Fire(Vector3(0), kForward, Straight([](AS_Bullet& b) {
                                 b.MuzzleVelocity = 50.0f;
                                 b.DestroyWhenHit = false;
                             }));
    // 50 steps of 1 m take the bullet past both boxes. That is 1 s of flight, well inside its 3 s
    // life, so it must still be alive afterwards.
    Frames(50);
    EXPECT_EQ(hits, (Names{"Fence", "Hedge"}));
    EXPECT_FALSE(bullet.isDestroyed());
}

// The spent field tells whether the bullet ends at the rock; if it does not, the deer behind must
// be hit as well.
struct TagCase {
    const char* tag;
    Names expected;
    bool spent;
};

using TagTest = BulletCases<TagCase>;

TEST_P(TagTest, PlayerIsPassedThroughAndSceneSpendsTheBullet) {
    const TagCase& c = GetParam();
    // This box has a receiver and stands inside the first sweep, so its tag is what keeps it out
    // of the hits.
    Box("Shooter", Vector3(0, 0, 5), Vector3(2), true, Tags::Player);
    Box("Rock", Vector3(0, 0, 40), Vector3(2), true, c.tag);
    Box("Deer", Vector3(0, 0, 70));
    // DestroyWhenHit is off so that an ordinary hit lets the bullet fly on. What ends it at the
    // rock is then the tag.
    AS_Bullet& bullet =
        Fire(Vector3(0), kForward, {true, [](AS_Bullet& b) { b.DestroyWhenHit = false; }});
    Frames(10);
    EXPECT_EQ(hits, c.expected);
    EXPECT_EQ(bullet.isDestroyed(), c.spent);
}

// The two tags differ in one capital letter, and the expected results differ by the deer at 70 m.
INSTANTIATE_TEST_SUITE_P(AS_BulletTest, TagTest,
                         ::testing::Values(TagCase{"scene", {"Rock"}, true},
                                           // tags compare case-sensitively
                                           TagCase{"Scene", {"Rock", "Deer"}, false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(AS_BulletTest, HitsBehindTheMuzzleAreIgnored) {
    // The first running sweep reaches 2 m back from the muzzle, through this box.
    Box("Behind", Vector3(0, 0, -1.0f), Vector3(4, 4, 1.2f));
    // The box spans z from -1.6 to -0.4, entirely behind the muzzle but inside the part of the
    // sweep that reaches back. The cast can find it, so the hit has to be rejected by its
    // position.
    AS_Bullet& bullet = Fire(Vector3(0), kForward, Straight());
    Frames(3);
    EXPECT_TRUE(hits.empty());
    EXPECT_FALSE(bullet.isDestroyed());
}

// The angle is measured from the line of the shot as fired, not from the bullet's heading at the
// moment of the hit.
struct ConeCase {
    float turnDegrees;
    bool hit;
};

using ConeTest = BulletCases<ConeCase>;

TEST_P(ConeTest, HitsMoreThanSixtyDegreesOffTheShotLineAreIgnored) {
    const ConeCase c = GetParam();
    AS_Bullet& bullet = Fire(Vector3(0), kForward, Straight());
    Frames(1);  // flies one step down the shot line
    // Something deflects it; a box waits 60 m along the new heading.
    const Vector3 heading = engine::math::Euler(0.0f, c.turnDegrees, 0.0f) * kForward;
    // Keeps the full speed and changes the direction alone, so eight frames cover about 126 m and
    // reach the box in each case. A miss then means the hit was rejected, not that the bullet fell
    // short.
    bullet.GetComponent<engine::Rigidbody>()->SetVelocity(heading * 790.0f);
    Box("Side", bullet.transform().position() + heading * 60.0f, Vector3(4));
    Frames(8);
    EXPECT_EQ(hits, c.hit ? Names{"Side"} : Names{});
}

// 45 degrees lies inside the 60 degree limit; 90 and 135 lie outside, the last one flying partly
// back towards the shooter.
INSTANTIATE_TEST_SUITE_P(AS_BulletTest, ConeTest,
                         ::testing::Values(ConeCase{45.0f, true}, ConeCase{90.0f, false},
                                           ConeCase{135.0f, false}));

struct FloorCase {
    float behind;  // metres from the resting bullet back to the box's near face
    bool hit;
};

using FloorTest = BulletCases<FloorCase>;

// The box is put where the bullet has already been, so it can be found only by a sweep that
// reaches back farther than the 0.1 m moved in one step.
TEST_P(FloorTest, ASlowBulletStillSweepsTheLastTwoMetres) {
    const FloorCase c = GetParam();
    // 5 m/s: 0.1 m a step, far below the 2 m floor of a sweep.
    AS_Bullet& bullet = Fire(Vector3(0), kForward, Straight([](AS_Bullet& b) {
                                 b.MuzzleVelocity = 5.0f;
                                 // Gives the first sweep no length, so the hits come from the
                                 // running sweeps under test.
                                 b.FirstRaylength = 0.0f;
                             }));
    Frames(30);
    const float z = bullet.transform().position().z;
    // 30 steps of 0.1 m make 3 m. This is an assertion that stops the test, because the box below
    // is placed relative to z.
    ASSERT_NEAR(z, 3.0f, 0.05f);
    // The box is 0.2 m thick, and adding 0.1 puts its back-facing side exactly `behind` metres
    // behind the bullet. For 1.6 it spans 1.6 to 1.4 m back, inside the 2 m floor; for 2.6 it
    // spans 2.6 to 2.4 m, outside it.
    Box("Post", Vector3(0, 0, z - c.behind + 0.1f), Vector3(2, 2, 0.2f));
    Frames(1);
    EXPECT_EQ(hits, c.hit ? Names{"Post"} : Names{});
}

INSTANTIATE_TEST_SUITE_P(AS_BulletTest, FloorTest,
                         ::testing::Values(FloorCase{1.6f, true}, FloorCase{2.6f, false}));

TEST_F(AS_BulletTest, ABulletWithNoMuzzleSpeedKeepsItsHeading) {
    // A diagonal aim, so that falling back to the +z axis would be noticed: that axis is about
    // 0.77 away from this vector, far over the tolerance.
    const Vector3 aim = engine::math::Normalize(Vector3(1.0f, 0.0f, 1.0f));
    AS_Bullet& bullet =
        Fire(Vector3(0), aim, Straight([](AS_Bullet& b) { b.MuzzleVelocity = 0.0f; }));
    Frames(1);
    EXPECT_NEAR(engine::math::Distance(bullet.transform().forward(), aim), 0.0f, 1e-4f);
}

// --- Prediction and homing -----------------------------------------------------

// Where a shot along +z from the origin at 790 m/s is after `z` metres.
Vector3 OnBallisticPath(float z) {
    // Forward speed is constant, so the flight time follows from the distance. At 150 m it is
    // about 0.19 s, a drop near 0.18 m at 9.81 m/s²; at 1998 m it is about 2.5 s and some 31 m.
    const float t = z / 790.0f;
    return Vector3(0.0f, 0.5f * engine::Physics::gravity().y * t * t, z);
}

TEST_F(AS_BulletTest, PredictionLocksTheFirstReceiverOnTheBallisticPath) {
    // Created before the nearer one, so locking the first receiver found in creation order would
    // give the wrong box.
    engine::GameObject& farther = Box("Far", OnBallisticPath(250.0f), Vector3(1.0f));
    engine::GameObject& nearer = Box("Near", OnBallisticPath(150.0f), Vector3(1.0f));
    Box("High", Vector3(0, 0.6f, 100.0f), Vector3(1.0f));  // on the straight line, above the path
    AS_Bullet& bullet = Fire(Vector3(0), kForward);
    Frames(1);
    // The bullet has flown only about 16 m by now, so the lock comes from the predicted path and
    // not from contact.
    EXPECT_EQ(bullet.lockedTarget(), &nearer);
    EXPECT_NE(bullet.lockedTarget(), &farther);
    EXPECT_EQ(bullet.preset(), nullptr);  // no action camera, no preset calls
}

struct ReachCase {
    float distance;
    bool locked;
};

using ReachTest = BulletCases<ReachCase>;

// The boxes are 1 m cubes centred on the computed curve. A prediction that strays by more than
// half a metre in height, or leaves a gap between its parts, misses one of them.
TEST_P(ReachTest, PredictionReachesEveryMetreOfItsDetectorLength) {
    const ReachCase c = GetParam();
    engine::GameObject& deer = Box("Deer", OnBallisticPath(c.distance), Vector3(1.0f));
    AS_Bullet& bullet = Fire(Vector3(0), kForward);
    Frames(1);
    EXPECT_EQ(bullet.lockedTarget(), c.locked ? &deer : nullptr);
}

// Either side of where the path is laid in parts, far out, and past the end.
INSTANTIATE_TEST_SUITE_P(AS_BulletTest, ReachTest,
                         ::testing::Values(ReachCase{60.0f, true}, ReachCase{255.6f, true},
                                           ReachCase{256.4f, true}, ReachCase{513.0f, true},
                                           ReachCase{1400.0f, true}, ReachCase{1998.0f, true},
                                           ReachCase{2040.0f, false}));

using HomingTest = BulletCases<bool>;

// The same moving target is shot at with homing on and off. The straight shot is the control: it
// proves that the sidestep really takes the deer out of the path.
TEST_P(HomingTest, HomingFollowsThePredictedTargetWithoutAnActionCamera) {
    const bool homing = GetParam();
    engine::GameObject& deer = Box("Deer", OnBallisticPath(300.0f), Vector3(1.0f));
    AS_Bullet& bullet =
        Fire(Vector3(0), kForward, {true, [homing](AS_Bullet& b) { b.Homing = homing; }});
    Frames(1);
    ASSERT_EQ(bullet.lockedTarget(), &deer);
    // The deer steps aside after the shot, out of the bullet's ballistic path.
    deer.transform().SetPosition(deer.transform().position() + Vector3(1.5f, 0, 0));
    // Hands the moved transform to the physics world at once, so the next sweeps see the deer in
    // its new place. Its nearer side is now 1 m off the path.
    engine::Physics::SyncTransforms();
    Frames(30);
    EXPECT_EQ(hits, homing ? Names{"Deer"} : Names{});
}

INSTANTIATE_TEST_SUITE_P(AS_BulletTest, HomingTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Homing" : "Straight"; });

// --- Ground hits, messages and effects -------------------------------------------

class Counter : public engine::Component {
public:
    std::vector<std::string> received;
    std::vector<float> damage;
    // Keeps the names in order of arrival. The pointer form of any_cast yields null for an
    // argument that is not exactly a float, so such a message is noted by name and adds no damage.
    bool OnMessage(std::string_view name, const std::any& arg) override {
        received.emplace_back(name);
        if (const float* f = std::any_cast<float>(&arg)) damage.push_back(*f);
        return true;
    }
};

// The builder is empty because the tests need just an object they can look up by this name once
// the effect has been spawned.
engine::Template NamedEffect(const char* name) {
    return engine::Template(name, [](engine::GameObject&) {});
}

struct BulletGroundCase {
    bool receiver;
    bool particle;
    int raised;
};

using GroundTest = BulletCases<BulletGroundCase>;

// The event depends on two things at once: the collider has no receiver and the bullet carries a
// ParticleHit effect. The Dust object must appear in exactly the cases where the event is raised.
TEST_P(GroundTest, GroundHitIsRaisedOnlyWithAParticleHitOnAPlainCollider) {
    const BulletGroundCase c = GetParam();
    int raised = 0;
    events->OnGroundHit.AddListener(events, [&raised] { ++raised; });
    Box("Ground", Vector3(0, 0, 10), Vector3(4), c.receiver);
    Fire(Vector3(0), kForward, {true, [c](AS_Bullet& b) {
                                    if (c.particle) b.ParticleHit = NamedEffect("Dust");
                                }});
    Frames(1);
    EXPECT_EQ(raised, c.raised);
    engine::GameObject* dust = engine::GameObject::Find("Dust");
    ASSERT_EQ(dust != nullptr, c.raised == 1);
    if (dust) {
        // Placed at the hit point, facing out of the surface.
        EXPECT_NEAR(dust->transform().position().z, 8.0f, 1e-3f);
        // The box is 4 m deep around z = 10, so the bullet meets the face at z = 8, whose normal
        // points back at the muzzle.
        EXPECT_NEAR(dust->transform().forward().z, -1.0f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(AS_BulletTest, GroundTest,
                         ::testing::Values(BulletGroundCase{false, true, 1},
                                           BulletGroundCase{false, false, 0},
                                           BulletGroundCase{true, true, 0}));

TEST_F(AS_BulletTest, EachHitSendsDamageUpFromTheColliderAndDoHitUpFromTheBullet) {
    engine::GameObject& animal = scene().Create("Animal");
    auto& animalEars = animal.AddComponent<Counter>();
    // The leg has no receiver of its own; the damage must climb from its collider to the parent
    // that listens.
    engine::GameObject& leg = Box("Leg", Vector3(0, 0, 10), Vector3(2), false);
    leg.transform().SetParent(&animal.transform());
    engine::GameObject& rig = scene().Create("Rig");
    auto& rigEars = rig.AddComponent<Counter>();

    AS_Bullet& bullet = Fire(Vector3(0), kForward, {true, [](AS_Bullet& b) { b.Damage = 25; }});
    // Done before the first frame runs, since the hit comes in that frame and DoHit has to find
    // the rig above the bullet.
    bullet.transform().SetParent(&rig.transform());
    Frames(1);
    // Comparing whole lists also proves the two messages stay apart: the animal gets no DoHit and
    // the rig gets no ApplyDamage.
    EXPECT_EQ(animalEars.received, Names{"ApplyDamage"});
    EXPECT_EQ(animalEars.damage, std::vector<float>{25.0f});
    EXPECT_EQ(rigEars.received, Names{"DoHit"});
}

TEST_F(AS_BulletTest, ReceiverEffectsLandAtTheHitAndStickWhenAsked) {
    engine::GameObject& deer = Box("Deer", Vector3(0, 0, 10), Vector3(2));
    auto* receiver = deer.GetComponent<RecordingReceiver>();
    receiver->ParticleHit = NamedEffect("Blood");
    // Half a second is 25 frames, so the effect is still there after the first frame and gone
    // after 30 more.
    receiver->ParticleLifeTime = 0.5f;
    receiver->ParticleFlow = NamedEffect("Trail");
    AS_Bullet& bullet =
        Fire(Vector3(0), kForward, {true, [](AS_Bullet& b) { b.ParticleSticky = true; }});
    Frames(1);
    engine::GameObject* blood = engine::GameObject::Find("Blood");
    ASSERT_NE(blood, nullptr);
    // ParticleSticky ties the hit effect to the animal, while the flow effect checked below
    // travels with the bullet.
    EXPECT_EQ(blood->transform().parent(), &deer.transform());
    EXPECT_NEAR(blood->transform().position().z, 9.0f, 1e-3f);
    engine::GameObject* trail = engine::GameObject::Find("Trail");
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->transform().parent(), &bullet.transform());
    // The reference turns false once the object is destroyed; the raw pointer would be left
    // dangling and must not be used after the frames below.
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
    // Adding the manager is expected to publish the environment on the same object. Without it the
    // bullet would have no wind to pick up, so the test stops here.
    ASSERT_TRUE(AS_SniperKit::Environment);

    AS_Bullet& bullet = Fire(Vector3(0), kForward, Straight());
    EXPECT_EQ(bullet.WindSpeed, wind);
    Frames(25);  // 0.5 s of flight, one wind step per physics step
    const Vector3 v = bullet.GetComponent<engine::Rigidbody>()->velocity();
    // Each step adds wind times 0.02 s. After 25 steps that makes 1.5 m/s sideways and takes 0.5
    // off the forward speed, leaving 789.5.
    EXPECT_NEAR(v.x, wind.x * 0.5f, 1e-3f);
    EXPECT_NEAR(v.z, 790.0f + wind.z * 0.5f, 1e-2f);
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
}

// One shot hits a deer in its first frame and one meets nothing. The checks sit two frames before
// and two frames after the expected moment, which leaves room for the frame in which removal takes
// effect.
TEST_F(AS_BulletTest, BulletIsRemovedAfterItsLifeOrSoonAfterItIsSpent) {
    for (bool hit : {true, false}) {
        engine::GameObject* box = hit ? &Box("Deer", Vector3(0, 0, 10)) : nullptr;
        engine::Ref<AS_Bullet> bullet = &Fire(Vector3(0), kForward);
        const int removedAfter = hit ? 100 : 150;  // DestroyDuration 2 s, LifeTime 3 s
        Frames(removedAfter - 2);
        EXPECT_TRUE(bullet) << "hit " << hit;
        Frames(4);
        EXPECT_FALSE(bullet) << "hit " << hit;
        // The deer would stop the second shot too, so it has to go, and the extra frame lets its
        // removal finish before the next bullet is fired.
        if (box) engine::Destroy(*box);
        Frames(1);
    }
}

TEST_F(AS_BulletTest, DebugTracerNamesItsSweep) {
    engine::Template tracer(
        "Tracer", [](engine::GameObject& go) { go.AddComponent<engine::LineRenderer>(); });
    Fire(Vector3(0), kForward, Straight([tracer](AS_Bullet& b) { b.lineRenderer = tracer; }));
    Frames(1);
    // The tracer object is renamed after the length and direction of its sweep, so this lookup
    // checks both values as well as the spawn.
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
    // This and the other overrides note the call first and then forward it. The forwarding
    // matters: ReportTest also reads flags on the camera that the base class maintains.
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

// The expected calls are compared as a whole list, so their order counts and an extra or repeated
// call fails the case.
struct ReportCase {
    const char* label;
    float distance;
    bool receiver;
    Names expected;
    bool hitTarget;  // the camera's flag after the shot
};

using ReportTest = BulletCases<ReportCase>;

TEST_P(ReportTest, TheChosenPresetHearsEachStageOfTheShot) {
    const ReportCase& c = GetParam();
    engine::GameObject& camObject = scene().Create("ActionCamera");
    auto& preset = camObject.AddComponent<RecordingPreset>();
    auto& cam = camObject.AddComponent<AS_ActionCamera>();
    // With a single preset in the list the choice is certain, and the recorder is sure to be the
    // one that hears the shot.
    cam.ActionPresets = {&preset};
    Frames(1);
    Box("Deer", OnBallisticPath(c.distance), Vector3(1.5f), c.receiver);
    AS_Bullet& bullet = Fire(Vector3(0), kForward);
    EXPECT_EQ(bullet.preset(), &preset);
    // 20 frames cover 316 m, enough to reach the box at 150 m in about ten and leave time for the
    // closing call.
    Frames(20);
    EXPECT_EQ(preset.calls, c.expected);
    EXPECT_EQ(cam.HitTarget, c.hitTarget);
    EXPECT_EQ(cam.timeSetByASK, !c.hitTarget);
}

INSTANTIATE_TEST_SUITE_P(AS_BulletTest, ReportTest,
                         ::testing::Values(
                             // Within the first sweep: the camera only hears the shot and its end.
                             ReportCase{"near", 12.0f, true, {"Shoot", "OnBulletDestroy"}, false},
                             ReportCase{"far",
                                        150.0f,
                                        true,
                                        {"Shoot", "FirstDetected Deer", "TargetDetected Deer",
                                         "TargetHited Deer", "OnBulletDestroy"},
                                        true},
                             // Spent on scenery: the view ends and time is asked back to normal.
                             ReportCase{
                                 "ground", 150.0f, false, {"Shoot", "OnBulletDestroy"}, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// A bullet reports to the camera a search of the active objects would find first:
// none, one, or the first of several, and never one switched off or destroyed.
TEST_F(AS_BulletTest, EachShotReportsToTheFirstActionCameraStillInTheScene) {
    // Keeps the camera object, to be switched off or destroyed later, next to the preset that
    // identifies it in the checks.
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
    // Reads the preset before destroying the bullet, then runs a frame so the bullet is gone
    // before the next shot. The returned pointer belongs to the camera's object, not to the
    // bullet.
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
    // No frame runs between this and the next shot, so switching a camera off must count at once.
    first.object->SetActive(false);
    EXPECT_EQ(presetOfShot(), nullptr) << "the only camera switched off";
    const Rig second = makeCamera("Second");
    Frames(1);
    EXPECT_EQ(presetOfShot(), second.preset) << "the first switched off";
    // The camera switched on last wins here because it was created first, so the order of
    // activation does not decide.
    first.object->SetActive(true);
    EXPECT_EQ(presetOfShot(), first.preset) << "both on";
    engine::Destroy(*first.object);
    Frames(1);
    EXPECT_EQ(presetOfShot(), second.preset) << "the first destroyed";
    // Removes the camera component alone; its object and preset stay in the scene. The null result
    // shows that a preset without its camera gets no reports.
    engine::Destroy(*second.object->GetComponent<AS_ActionCamera>());
    Frames(1);
    EXPECT_EQ(presetOfShot(), nullptr) << "all gone";
}

}  // namespace
}  // namespace weapontest
