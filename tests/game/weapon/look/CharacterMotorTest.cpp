/*
 * Drives a character motor through its public inputs, a move direction and a jump flag, and steps
 * frames to see what it does. Results are read from its velocity, position and ground state, and
 * from the messages recorded on the rig. Inputs stay set until a test changes them, so a
 * single-frame jump has to be cleared by hand. MotorTest starts with a rig already settled on a
 * floor; tests on the plain ControlsTest build the scene they need.
 */
#include <algorithm>
#include <cmath>

#include "tests/support/ControlsFixture.h"

namespace {

using namespace controlstest;
namespace math = engine::math;

class MotorTest : public ControlsTest {
protected:
    MotorTest() {
        Floor(20.0f);
        rig = MakeRig({0.0f, 0.1f, 0.0f}, false);
        // The rig starts 0.1 m up. Settling sends neither OnFall nor OnLand, as the first test
        // checks, so the other tests can count messages from zero.
        Frames(10);  // settle onto the floor
    }
    Vector3 Position() const { return rig.root->transform().position(); }
    Rig rig;
};

}  // namespace

TEST_F(MotorTest, TourStandingStillKeepsTheRigOnTheGroundWithoutMessages) {
    const Vector3 start = Position();
    Frames(100);
    EXPECT_TRUE(rig.motor->IsGrounded());
    EXPECT_FALSE(rig.motor->IsJumping());
    EXPECT_NEAR(math::Distance(Position(), start), 0.0f, 1e-3f);
    EXPECT_GT(rig.motor->groundNormal.y, 0.99f);
    EXPECT_FALSE(rig.motor->TooSteep());
    EXPECT_FALSE(rig.motor->IsSliding());
    EXPECT_EQ(rig.messages->Count("OnFall"), 0);
    EXPECT_EQ(rig.messages->Count("OnLand"), 0);
}

TEST_F(MotorTest, WalkingAcceleratesAtTheGroundLimitUpToTheTopSpeed) {
    rig.motor->inputMoveDirection = {0.0f, 0.0f, 1.0f};
    Frames(1);
    // 30 m/s² for one 0.02 s step.
    EXPECT_NEAR(rig.motor->movement.velocity.z, 0.6f, 0.05f);
    // At 0.6 m/s per step, 5 m/s is reached on the ninth step; the rest show that the speed holds
    // there.
    Frames(30);
    EXPECT_NEAR(rig.motor->movement.velocity.z, 5.0f, 0.05f);
    const float z = Position().z;
    Frames(50);
    EXPECT_NEAR(Position().z - z, 5.0f, 0.1f);  // one second at 5 m/s
    EXPECT_TRUE(rig.motor->IsGrounded());

    // Without control the input is dropped and ground friction stops the rig.
    rig.motor->SetControllable(false);
    // The input still points forward, yet GetDirection() gives zero. At 30 m/s² stopping from 5
    // m/s takes about 0.17 s, and 20 frames are 0.4 s.
    Frames(20);
    EXPECT_EQ(rig.motor->GetDirection(), Vector3(0.0f));
    EXPECT_NEAR(math::Magnitude(rig.motor->movement.velocity), 0.0f, 0.01f);
}

TEST_F(MotorTest, JumpSendsJumpAndLandAndReachesTheBaseHeight) {
    const float ground = Position().y;
    rig.motor->inputJump = true;
    Frames(1);
    rig.motor->inputJump = false;  // a tap: no extra height
    EXPECT_EQ(rig.messages->Count("OnJump"), 1);
    EXPECT_TRUE(rig.motor->IsJumping());
    EXPECT_FALSE(rig.motor->IsGrounded());
    float apex = ground;
    // The limit of 150 frames, 3 s, keeps a jump that never lands from hanging the test; the check
    // after the loop then fails.
    for (int i = 0; i < 150 && !rig.motor->IsGrounded(); ++i) {
        Frames(1);
        apex = std::max(apex, Position().y);
    }
    EXPECT_TRUE(rig.motor->IsGrounded());
    EXPECT_FALSE(rig.motor->IsJumping());
    EXPECT_EQ(rig.messages->Count("OnLand"), 1);
    // Coming down from a jump is not reported as a fall. OnFall belongs to losing the ground
    // without jumping, as on the ledge below.
    EXPECT_EQ(rig.messages->Count("OnFall"), 0);
    // Falling at twice gravity takes a tap to about half the base height.
    EXPECT_GT(apex - ground, 0.7f);
    EXPECT_LT(apex - ground, 1.0f);
    EXPECT_NEAR(Position().y, ground, 0.02f);
}

TEST_F(MotorTest, HoldingJumpGoesHigherThanATap) {
    const float ground = Position().y;
    rig.motor->inputJump = true;
    float apex = ground;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        apex = std::max(apex, Position().y);
    }
    EXPECT_GT(apex - ground, 1.4f);
    // The flag stays true for all 40 frames, yet one jump is reported.
    EXPECT_EQ(rig.messages->Count("OnJump"), 1);
}

TEST_F(MotorTest, WalkingOffALedgeSendsFallThenLandOnTheGroundBelow) {
    engine::GameObject& low = scene().Create("Low");
    // The box is 1 m thick, so its top lies at -3.5 + 0.5 = -3. It spans z from 20 to 40, in the
    // direction the rig walks.
    low.transform().SetPosition({0.0f, -3.5f, 30.0f});
    low.AddComponent<engine::BoxCollider>(engine::BoxCollider::Def{.size = {40.0f, 1.0f, 20.0f}});
    engine::Physics::SyncTransforms();
    rig.motor->inputMoveDirection = {0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 400 && rig.messages->Count("OnLand") == 0; ++i) Frames(1);
    EXPECT_EQ(rig.messages->Count("OnFall"), 1);
    EXPECT_EQ(rig.messages->Count("OnLand"), 1);
    EXPECT_EQ(rig.messages->Count("OnJump"), 0);
    // The controller comes to rest its skin width above the surface, not exactly on it.
    EXPECT_NEAR(Position().y, -3.0f + rig.controller->skinWidth(), 0.1f);
}

TEST_F(MotorTest, SetVelocityThrowsTheRigAndTellsItsObject) {
    rig.motor->SetVelocity({0.0f, 6.0f, 0.0f});
    EXPECT_EQ(rig.messages->Count("OnExternalVelocity"), 1);
    // SetVelocity() takes the rig off the ground at once, before any frame has run.
    EXPECT_FALSE(rig.motor->IsGrounded());
    Frames(5);
    EXPECT_GT(Position().y, 0.3f);
    for (int i = 0; i < 100 && !rig.motor->IsGrounded(); ++i) Frames(1);
    EXPECT_EQ(rig.messages->Count("OnLand"), 1);
}

TEST_F(MotorTest, FallSpeedIsCapped) {
    rig.root->transform().SetPosition({0.0f, 200.0f, 0.0f});
    rig.motor->SetVelocity({0.0f, 0.0f, 0.0f});
    // 3 s of falling from 200 m: long enough to reach the cap, and the rig is still in the air.
    Frames(150);
    EXPECT_NEAR(rig.motor->movement.velocity.y, -rig.motor->maxFallSpeed, 1e-3f);
}

TEST_F(ControlsTest, SpeedEllipseAndJumpSpeed) {
    Rig rig = MakeRig({0.0f, 0.1f, 0.0f}, false);
    CharacterMotor& m = *rig.motor;
    m.maxForwardSpeed = 6.0f;
    m.maxBackwardsSpeed = 2.0f;
    m.maxSidewaysSpeed = 4.0f;
    struct Case {
        Vector3 dir;
        float speed;
    };
    const float d = std::sqrt(0.5f);
    // The expected speed depends on direction alone, so half-length input still gives 6, while
    // zero input gives 0. On the diagonal x = z = 24 / √52 = 3.33, which makes a speed of 3.33 ×
    // √2 = 4.71.
    const Case cases[] = {
        {{0, 0, 1}, 6.0f},
        {{0, 0, -1}, 2.0f},
        {{1, 0, 0}, 4.0f},
        {{-1, 0, 0}, 4.0f},
        {{0, 0, 0.5f}, 6.0f},
        {{0, 0, 0}, 0.0f},
        // On the ellipse x²/4² + z²/6² = 1 along the diagonal.
        {{d, 0, d}, 4.0f * 6.0f / std::sqrt(16.0f + 36.0f) * std::sqrt(2.0f)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(m.MaxSpeedInDirection(c.dir), c.speed, 1e-4f) << c.dir.x << "," << c.dir.z;
    m.boostMults = 1.7f;
    EXPECT_NEAR(m.MaxSpeedInDirection({0, 0, 1}), 6.0f * 1.7f, 1e-4f);

    // v = √(2gh): a height of 1.6 m with gravity 10 gives √32, about 5.66 m/s.
    EXPECT_NEAR(m.CalculateJumpVerticalSpeed(1.6f), std::sqrt(32.0f), 1e-5f);
    // True asks for the limit on the ground, the 30 m/s² seen in the walking test; false asks for
    // the one in the air.
    EXPECT_EQ(m.GetMaxAcceleration(true), 30.0f);
    EXPECT_EQ(m.GetMaxAcceleration(false), 20.0f);
    EXPECT_FLOAT_EQ(m.slopeSpeedMultiplier.Evaluate(45.0f), 0.5f);
    EXPECT_FLOAT_EQ(m.slopeSpeedMultiplier.Evaluate(-30.0f), 1.0f);
}

TEST_F(ControlsTest, MotorWithoutAControllerSaysWhatIsMissingAndDoesNothing) {
    engine::GameObject& go = scene().Create("Bare");
    CharacterMotor& m = go.AddComponent<CharacterMotor>();
    m.inputMoveDirection = {0.0f, 0.0f, 1.0f};
    Frames(5);
    EXPECT_EQ(go.transform().position(), Vector3(0.0f));
    EXPECT_EQ(m.controller(), nullptr);
}

TEST_F(ControlsTest, FrameDrivenMotorStaysPutWhilePaused) {
    Floor();
    Rig rig = MakeRig({0.0f, 0.1f, 0.0f}, false);
    rig.motor->usePhysicsStep = false;
    Frames(10);
    const Vector3 at = rig.root->transform().position();
    // With time stopped, a frame lasts 0 s. A velocity taken as distance over elapsed time would
    // be 0 / 0, which is what the NaN check guards against.
    engine::Time::SetTimeScale(0.0f);
    rig.motor->inputMoveDirection = {0.0f, 0.0f, 1.0f};
    Frames(10);
    EXPECT_EQ(rig.root->transform().position(), at);
    EXPECT_FALSE(std::isnan(rig.motor->movement.velocity.x));
}

TEST_F(ControlsTest, ARigStandingOnAMovingPlatformRidesAlongUnlessPlatformsAreOff) {
    for (bool ride : {true, false}) {
        SCOPED_TRACE(ride);
        engine::GameObject& deck = scene().Create("Deck");
        // Both passes share one scene. The first deck ends up reaching x = 12, so the second is
        // placed at 40, where its near edge is at 30.
        deck.transform().SetPosition({ride ? 0.0f : 40.0f, -0.5f, 0.0f});
        deck.AddComponent<engine::BoxCollider>(
            engine::BoxCollider::Def{.size = {20.0f, 1.0f, 20.0f}});
        engine::Physics::SyncTransforms();
        Rig rig = MakeRig({ride ? 0.0f : 40.0f, 0.1f, 0.0f}, false);
        rig.motor->movingPlatform.enabled = ride;
        Frames(10);
        const float startX = rig.root->transform().position().x;
        for (int i = 0; i < 50; ++i) {  // the deck slides 2 m/s along x for a second
            deck.transform().SetPosition(deck.transform().position() + Vector3(0.04f, 0, 0));
            Frames(1);
        }
        const float moved = rig.root->transform().position().x - startX;
        if (ride)
            EXPECT_NEAR(moved, 2.0f, 0.1f);
        else
            EXPECT_NEAR(moved, 0.0f, 0.05f);
        // Holds in both passes: a deck sliding 2 m beneath a rig that stays put still reaches 8 m
        // behind it.
        EXPECT_TRUE(rig.motor->IsGrounded());
    }
}
