// Bodies under gravity, forces, teleports, slow motion and the contact callbacks.
#include "tests/support/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::ForceMode;
using engine::Rigidbody;

// The default box is 1 wide, so a crate at rest on the floor has its centre at y = 0.5. The checks
// follow the fall in order: moving after one step, still in the air before the landing time, then
// at rest and asleep.
TEST_F(PhysicsTest, TourABoxDroppedFromTenMetresLandsAndRests) {
    Floor();
    auto& go = Object("Crate", {0, 10, 0});
    go.AddComponent<engine::BoxCollider>();
    auto& rb = go.AddComponent<Rigidbody>();
    Steps(1);
    EXPECT_LT(go.transform().position().y, 10.0f);
    EXPECT_LT(rb.velocity().y, 0.0f);
    // Free fall takes sqrt(2 × 9.5 / 9.81) ≈ 1.39 s to the floor.
    Steps(60);
    // 61 steps of 0.02 s are 1.22 s, by which time free fall covers about 7.3 m. The crate should
    // be near y = 2.7, so a fall that runs too fast fails here.
    EXPECT_GT(go.transform().position().y, 0.9f);
    Steps(200);
    EXPECT_NEAR(go.transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(glm::length(rb.velocity()), 0.05f);
    EXPECT_TRUE(rb.IsSleeping());
    // A straight drop must not push the crate sideways.
    EXPECT_NEAR(go.transform().position().x, 0.0f, 0.01f);
}

TEST_F(PhysicsTest, ABodyAsleepOnAnotherFallsWhenThatOneIsRemoved) {
    // A corpse that fell on an older one lies asleep on it; the older one goes first.
    Floor();
    // The two boxes start in contact, centres at 0.5 and 1.5, so the stack has no distance to fall
    // before it sleeps.
    auto& under = Object("Under", {0, 0.5f, 0});
    under.AddComponent<engine::BoxCollider>();
    under.AddComponent<Rigidbody>();
    auto& over = Object("Over", {0, 1.5f, 0});
    over.AddComponent<engine::BoxCollider>();
    auto& top = over.AddComponent<Rigidbody>();
    Steps(150);
    // The upper box must be asleep before the lower one goes, or the test would not show that the
    // removal wakes it.
    ASSERT_TRUE(top.IsSleeping());
    engine::Destroy(under);
    Steps(60);
    EXPECT_NEAR(over.transform().position().y, 0.5f, 0.05f) << "it came down to the floor";
}

TEST_F(PhysicsTest, RemovingWhatAFastBodyIsAboutToHitLeavesNothingPointingAtIt) {
    // A fast body's step predicts its contact with the wall ahead; the wall and then the
    // body go before the next step (a scene torn down, a bullet and its target in one
    // frame). The sanitizer build reads freed memory if the prediction outlives the wall.
    auto& wall = Box("Wall", {3, 0, 0}, {0.1f, 4, 4});
    auto& shot = Object("Shot", {0, 0, 0});
    shot.AddComponent<engine::SphereCollider>(engine::SphereCollider::Def{.radius = 0.05f});
    // Without gravity the shot flies straight along x at the wall.
    auto& rb = shot.AddComponent<Rigidbody>(Rigidbody::Def{
        .useGravity = false, .collisionDetectionMode = engine::CollisionDetectionMode::Continuous});
    // At 150 m/s a step of 0.02 s covers 3 m, and the near face of the wall is at x = 2.95, so the
    // wall is within reach of this single step.
    rb.SetVelocity({150, 0, 0});
    Steps(1);
    // Both go at once with no step in between, the wall first, while the body that was about to
    // hit it still exists.
    eng.world().DestroyImmediate(wall.gameObject());
    eng.world().DestroyImmediate(shot);
    // There is nothing to compare here: the steps only have to run without touching what was
    // destroyed.
    Steps(2);
}

TEST_F(PhysicsTest, ASleepingBodyFollowsItsObjectWhenGameCodeMovesItOrAPart) {
    // Sleeping bodies whose poses did not change are passed over at each step; one
    // moved while asleep, or whose part moved, must still be followed.
    Floor();
    auto& go = Object("Crate", {0, 0.5f, 0});
    go.AddComponent<engine::BoxCollider>();
    // The lid has no body of its own and is a child of the crate, so its collider belongs to the
    // crate's body. Its centre is 0.6 above the crate's, which puts its underside on the crate's
    // top.
    auto& lid = Object("Lid", {0, 1.1f, 0});
    lid.transform().SetParent(&go.transform(), true);
    lid.AddComponent<engine::BoxCollider>(engine::BoxCollider::Def{.size = {1, 0.2f, 1}});
    auto& rb = go.AddComponent<Rigidbody>();
    // A body with a single collider, to cover the simple case beside the one made of two parts.
    auto& plain = Object("Plain", {-4, 0.5f, 0});
    plain.AddComponent<engine::BoxCollider>();
    auto& plainRb = plain.AddComponent<Rigidbody>();
    Steps(150);
    // Both have to be asleep first, since the test is about moves made to sleeping bodies.
    ASSERT_TRUE(rb.IsSleeping());
    ASSERT_TRUE(plainRb.IsSleeping());
    Steps(5);  // asleep and unmoved for a while

    go.transform().SetPosition({4, 3, 0});
    plain.transform().SetPosition({-8, 3, 0});
    Steps(1);
    EXPECT_FALSE(rb.IsSleeping());
    // The centre of mass is read from the body, so this shows that the body moved and not just the
    // object's transform. The lid sits centred on the crate and leaves x at 4.
    EXPECT_NEAR(rb.worldCenterOfMass().x, 4.0f, 0.05f);
    EXPECT_FALSE(plainRb.IsSleeping());
    EXPECT_NEAR(plainRb.worldCenterOfMass().x, -8.0f, 0.05f);
    // Lets the crate fall from y = 3 and go back to sleep, ready for the second part.
    Steps(200);
    ASSERT_TRUE(rb.IsSleeping());
    EXPECT_NEAR(go.transform().position().y, 0.5f, 0.05f) << "it fell from where it was put";

    // Only the part moves: the body takes the new shape and wakes.
    lid.transform().SetLocalPosition({2.0f, 0.6f, 0});
    Steps(1);
    // The crate's own transform was not touched; moving its child is enough to wake the body.
    EXPECT_FALSE(rb.IsSleeping());
    engine::RaycastHit hit;
    // The ray comes down 2 m to the side of the crate. The crate reaches 0.5 and the moved lid
    // spans 1.5 to 2.5, so the lid is hit if its collider followed, and the floor if it did not.
    ASSERT_TRUE(
        engine::Physics::Raycast(go.transform().position() + Vector3(2, 5, 0), {0, -1, 0}, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &lid) << "the lid is where it was put";
}

TEST_F(PhysicsTest, GravityIsReadableAndWritableAndUseGravityOptsOut) {
    EXPECT_EQ(engine::Physics::gravity(), Vector3(0, -9.81f, 0));
    auto& a = Object("Falls", {0, 0, 0}).AddComponent<Rigidbody>();
    auto& b =
        Object("Floats", {5, 0, 0}).AddComponent<Rigidbody>(Rigidbody::Def{.useGravity = false});
    engine::Physics::SetGravity({0, -20, 0});
    // 50 steps of 0.02 s make one second, so the falling body should reach a speed equal to the
    // gravity value.
    Steps(50);
    EXPECT_NEAR(a.velocity().y, -20.0f, 0.05f);
    EXPECT_NEAR(b.velocity().y, 0.0f, 1e-6f);
    // The exact fall is 10 m. Separate steps need not add up to that: updating velocity before
    // position gives 10.2, which the tolerance of 0.3 allows.
    EXPECT_NEAR(a.transform().position().y, -0.5f * 20.0f * 1.0f, 0.3f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByMassAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one 0.02 s step, push of 10 on a 2 kg body
    };
    // For a push of 10 on 2 kg the results are 0.1, 0.2, 5 and 10. Force and Impulse divide by the
    // mass; Force and Acceleration are multiplied by the step time.
    const Case cases[] = {{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                          {ForceMode::Acceleration, 10.0f * 0.02f},
                          {ForceMode::Impulse, 10.0f / 2.0f},
                          {ForceMode::VelocityChange, 10.0f}};
    float x = 0;
    for (const Case& c : cases) {
        // x grows by 10 for each case, so bodies left over from earlier cases cannot touch the new
        // one.
        auto& go = Object("Body", {x += 10, 0, 0});
        go.AddComponent<engine::SphereCollider>();
        auto& rb = go.AddComponent<Rigidbody>(Rigidbody::Def{.mass = 2.0f, .useGravity = false});
        rb.AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        Steps(1);  // forces last one step, velocity changes stay
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(PhysicsTest, DragSlowsAndTeleportsKeepVelocity) {
    auto& rb = Object("Body", {0, 0, 0})
                   .AddComponent<Rigidbody>(Rigidbody::Def{.drag = 1.0f, .useGravity = false});
    rb.SetVelocity({10, 0, 0});
    Steps(1);
    // Drag divides the speed by 1 + drag × step, giving 9.804. Multiplying by 1 - 0.02 would give
    // 9.8, which the tolerance of 0.001 tells apart.
    EXPECT_NEAR(rb.velocity().x, 10.0f / 1.02f, 1e-3f);
    rb.transform().SetPosition({100, 0, 0});
    Steps(1);
    // One more step at about 9.6 m/s adds some 0.19 m. Staying at 100 would mean the teleport
    // stopped the body.
    EXPECT_GT(rb.transform().position().x, 100.0f);
    EXPECT_LT(rb.transform().position().x, 100.3f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesOthers) {
    Floor();
    auto& pusher = Object("Pusher", {-3, 0.5f, 0});
    pusher.AddComponent<engine::BoxCollider>();
    auto& kin = pusher.AddComponent<Rigidbody>(Rigidbody::Def{.isKinematic = true});
    auto& ball = Object("Ball", {0, 0.5f, 0});
    ball.AddComponent<engine::SphereCollider>();
    auto& rb = ball.AddComponent<Rigidbody>();
    Steps(10);
    for (int i = 0; i < 50; ++i) {
        // Moves 0.05 m per step, the same as 2.5 m/s, and ends at x = -0.55. The position is set
        // through the transform, and the body has to carry that motion over to the ball.
        pusher.transform().SetPosition({-3.0f + 0.05f * static_cast<float>(i), 0.5f, 0});
        Steps(1);
    }
    // Neither gravity nor the contacts may shift a kinematic body, so its height stays as it was
    // set.
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5f);
    EXPECT_GT(ball.transform().position().x, 0.2f);
    EXPECT_TRUE(kin.isKinematic());
    (void)rb;
}

TEST_F(PhysicsTest, ChangingFixedDeltaTimeMidRunKeepsBodiesStable) {
    Floor();
    std::vector<Rigidbody*> bodies;
    // The crates start 0.01 apart and settle into a touching stack, which is why the final check
    // uses a spacing of 1.0.
    for (int i = 0; i < 5; ++i) {
        auto& go =
            Object("Crate" + std::to_string(i), {0, 0.5f + 1.01f * static_cast<float>(i), 0});
        go.AddComponent<engine::BoxCollider>();
        bodies.push_back(&go.AddComponent<Rigidbody>());
    }
    Steps(100);
    // Slow motion, as the action camera does it: 0.02 × 0.1, and back.
    engine::Time::SetTimeScale(0.1f);
    engine::Time::SetFixedDeltaTime(0.002f);
    // Each 0.02 s frame at a scale of 0.1 is 0.002 s of game time, exactly one fixed step, so this
    // runs about one second of slow motion.
    for (int i = 0; i < 500; ++i) eng.Frame(0.02);
    engine::Time::SetTimeScale(1.0f);
    engine::Time::SetFixedDeltaTime(0.02f);
    // Gives the stack time to show any jolt from the change back to the longer step.
    Steps(100);
    for (int i = 0; i < 5; ++i) {
        const Vector3 p = bodies[static_cast<size_t>(i)]->transform().position();
        EXPECT_NEAR(p.y, 0.5f + 1.0f * static_cast<float>(i), 0.08f) << i;
        EXPECT_NEAR(p.x, 0.0f, 0.05f) << i;
        EXPECT_LT(glm::length(bodies[static_cast<size_t>(i)]->velocity()), 0.1f) << i;
    }
}

TEST_F(PhysicsTest, FastContinuousBodyDoesNotPassThroughAThinWall) {
    Box("Wall", {0, 0, 20}, {10, 10, 0.1f});
    auto& go = Object("Bullet", {0, 0, 0});
    go.AddComponent<engine::SphereCollider>(engine::SphereCollider::Def{.radius = 0.05f});
    auto& rb = go.AddComponent<Rigidbody>(Rigidbody::Def{
        .useGravity = false, .collisionDetectionMode = engine::CollisionDetectionMode::Continuous});
    // At 300 m/s a step covers 6 m and the wall is 0.1 thick. Checked at step ends alone, the body
    // would be at z = 18 and then 24, past the wall without ever touching it.
    rb.SetVelocity({0, 0, 300});
    Steps(10);
    EXPECT_LT(go.transform().position().z, 20.0f);
}

TEST_F(PhysicsTest, CollisionEnterFiresOncePerContactOnBothObjects) {
    auto& floor = Floor();
    // Recorders sit on both objects, since each side has to hear of the contact with the other one
    // named.
    auto& floorRec = floor.gameObject().AddComponent<ContactRecorder>();
    auto& go = Object("Crate", {0, 2, 0});
    go.AddComponent<engine::BoxCollider>();
    auto& rb = go.AddComponent<Rigidbody>();
    auto& rec = go.AddComponent<ContactRecorder>();
    Steps(150);
    // The crate lies on the floor for much of the 150 steps, and the continuing contact must not
    // be reported again. The assertion also guards the index below.
    ASSERT_EQ(rec.collisions.size(), 1u);
    EXPECT_EQ(rec.collisions[0], "Floor");
    ASSERT_EQ(floorRec.collisions.size(), 1u);
    EXPECT_EQ(floorRec.collisions[0], "Crate");
    const engine::Collision& c = rec.collisionData[0];
    EXPECT_EQ(c.collider, &floor);
    EXPECT_GT(c.contactCount, 0);
    EXPECT_GT(c.normal().y, 0.9f);          // out of the floor, towards the crate
    // A fall of 1.5 m ends at about 5.4 m/s, well above the limit of 3.
    EXPECT_GT(c.relativeVelocity.y, 3.0f);  // the floor comes up at the falling crate
    // The same contact seen from the floor has its normal turned round.
    EXPECT_LT(floorRec.collisionData[0].normal().y, -0.9f);
    // Lifted off and dropped again: a second contact.
    go.transform().SetPosition({0, 2, 0});
    // The teleport puts the crate back at its first height, and zero speed makes the second drop
    // start like the first.
    rb.SetVelocity({0, 0, 0});
    Steps(150);
    EXPECT_EQ(rec.collisions.size(), 2u);
    EXPECT_EQ(floorRec.collisions.size(), 2u);
}

TEST_F(PhysicsTest, TriggerEnterFiresOnceForBothSidesAndOnlyForMovers) {
    auto& zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone.SetIsTrigger(true);
    auto& zoneRec = zone.gameObject().AddComponent<ContactRecorder>();
    Box("StaticInside", {0, 0, 0}, {1, 1, 1});  // static in a static trigger: nothing
    auto& ball = Object("Ball", {0, 10, 0});
    ball.AddComponent<engine::SphereCollider>(engine::SphereCollider::Def{.radius = 0.25f});
    ball.AddComponent<Rigidbody>();
    auto& ballRec = ball.AddComponent<ContactRecorder>();
    Steps(100);
    // A count of one also shows that the static box inside the zone was not reported.
    ASSERT_EQ(zoneRec.triggers.size(), 1u);
    EXPECT_EQ(zoneRec.triggers[0], "Ball");
    ASSERT_EQ(ballRec.triggers.size(), 1u);
    EXPECT_EQ(ballRec.triggers[0], "Zone");
    EXPECT_TRUE(zoneRec.collisions.empty());
    // The trigger does not stop the ball: it rests on the static box inside.
    EXPECT_NEAR(ball.transform().position().y, 0.75f, 0.05f);
}

TEST_F(PhysicsTest, ATriggerOnABodyRidesWithItAndMeetsStaticColliders) {
    Floor();
    auto& ball = Object("Ball", {0, 5, 0});
    ball.AddComponent<engine::SphereCollider>(engine::SphereCollider::Def{.radius = 0.5f});
    auto& rb = ball.AddComponent<Rigidbody>();
    auto& sensor = scene().Create("Sensor");
    sensor.transform().SetParent(&ball.transform(), false);
    // With radius 1 the sensor touches the floor when the ball's centre is at y = 1, while the
    // ball itself, with radius 0.5, still has half a metre to fall.
    auto& zone = sensor.AddComponent<engine::SphereCollider>(
        engine::SphereCollider::Def{.radius = 1.0f, .isTrigger = true});
    auto& rec = ball.AddComponent<ContactRecorder>();
    // The sensor has no body of its own and finds the one on its parent.
    EXPECT_EQ(zone.attachedRigidbody(), &rb);
    Steps(100);
    // The sensor reaches the floor before the ball does; the ball's object hears it.
    ASSERT_EQ(rec.triggers.size(), 1u);
    EXPECT_EQ(rec.triggers[0], "Floor");
    // The trigger's bounds must have come down with the body.
    EXPECT_NEAR(zone.bounds().center.y, ball.transform().position().y, 1e-4f);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);  // the trigger never holds it up
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughEachOther) {
    engine::Physics::IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and read as (9, 8): the order of the pair does not matter. Layer 8 still
    // collides with itself.
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(8, 8));
    auto& floor = Floor();
    floor.gameObject().SetLayer(8);
    auto& go = Object("Ghost", {0, 1, 0});
    go.SetLayer(9);
    go.AddComponent<engine::BoxCollider>();
    go.AddComponent<Rigidbody>();
    Steps(60);
    // 60 steps are 1.2 s, about 7 m of free fall, so a box that the floor did not stop is far
    // below -2.
    EXPECT_LT(go.transform().position().y, -2.0f);
}

TEST_F(PhysicsTest, ChildCollidersFormOneCompoundBodyWithAttachedRigidbody) {
    Floor();
    auto& root = Object("Dumbbell", {0, 3, 0});
    auto& rb = root.AddComponent<Rigidbody>();
    // Two spheres, 1 m to each side, on children without bodies of their own.
    for (float x : {-1.0f, 1.0f}) {
        auto& end = scene().Create("End");
        end.transform().SetParent(&root.transform(), false);
        end.transform().SetLocalPosition({x, 0, 0});
        auto& s =
            end.AddComponent<engine::SphereCollider>(engine::SphereCollider::Def{.radius = 0.5f});
        EXPECT_EQ(s.attachedRigidbody(), &rb);
    }
    // Two colliders still count as one body in the world.
    EXPECT_EQ(world().bodyCount(), 1);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({1, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody.Get(), &rb);
    // The sphere's centre is at y = 3 and its radius is 0.5, so its top is at 3.5. The hit names
    // the body on the root although the collider is on a child.
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);
    Steps(200);
    // Rests on both spheres, level.
    EXPECT_NEAR(root.transform().position().y, 0.5f, 0.05f);
    // Both ends are checked, because a tilted dumbbell could still have its middle at the right
    // height.
    EXPECT_NEAR(root.transform().GetChild(0)->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(root.transform().GetChild(1)->position().y, 0.5f, 0.05f);
    // Removing the body leaves the spheres as static colliders where they are.
    engine::Destroy(rb);
    eng.Frame(0.02);
    // The body is gone, while the raycast below still finds a sphere, so the colliders outlive it.
    EXPECT_EQ(world().bodyCount(), 0);
    EXPECT_EQ(root.transform()
                  .GetChild(0)
                  ->gameObject()
                  .GetComponent<engine::SphereCollider>()
                  ->attachedRigidbody(),
              nullptr);
    EXPECT_TRUE(engine::Physics::Raycast({1, 10, 0}, {0, -1, 0}, hit));
}

}  // namespace
}  // namespace physicstest
