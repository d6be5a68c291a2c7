/*
 * Runs a rig through whole frames and checks how aim, recoil, sway, camera tilt and movement input
 * show up in the view. Aim is added to a target angle at 15 degrees per unit per frame, and the
 * view then closes a third of the remaining gap per frame. A test can therefore read the target at
 * once, but lets 60 or 80 frames pass before it reads a settled view. Aim keeps its value until it
 * is replaced, which is why a one-frame turn is followed by a zero Aim.
 */
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/ControlsFixture.h"

namespace {

using namespace controlstest;
namespace math = engine::math;

// Spends the first frame in the constructor, so a test body starts from a saved rest pose. A test
// that must change the rig before that frame uses ControlsTest instead.
class LookTest : public ControlsTest {
protected:
    LookTest() {
        Floor();
        rig = MakeRig();
        Frames(1);  // first frame: the look saves its rest pose
    }
    Vector3 Forward() const { return rig.root->transform().forward(); }
    Rig rig;
};

}  // namespace

TEST_F(LookTest, TourAimTurnsTheRigThroughTheSmoothing) {
    rig.look->Aim({1.0f, 0.0f});  // 15 degrees of target per frame
    Frames(1);
    EXPECT_FLOAT_EQ(rig.look->rotationTarget().x, 15.0f);
    EXPECT_FLOAT_EQ(rig.look->rotation().x, 5.0f);  // a third of the gap
    rig.look->Aim({0.0f, 0.0f});
    Frames(60);
    EXPECT_NEAR(rig.look->rotation().x, 15.0f, 1e-3f);
    // +15 degrees of yaw turns forward towards the right.
    EXPECT_NEAR(Forward().x, std::sin(15.0f * math::kDeg2Rad), 1e-4f);
    EXPECT_NEAR(Forward().z, std::cos(15.0f * math::kDeg2Rad), 1e-4f);

    // Positive look input on y raises the view.
    rig.look->Aim({0.0f, 1.0f});
    Frames(1);
    rig.look->Aim({0.0f, 0.0f});
    Frames(60);
    EXPECT_GT(Forward().y, 0.25f);
}

TEST_F(LookTest, MultipliersFromTheGunScaleTheTurn) {
    rig.look->sensitivityXMult = 0.2f;
    rig.look->Aim({1.0f, 0.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(rig.look->rotationTarget().x, 3.0f);
}

TEST_F(LookTest, PausedTargetsAccumulateAndTheViewMovesOnlyAfterResume) {
    // With time stopped the target still grows, 4 * 15 = 60 of yaw and 4 * 7.5 = 30 of pitch,
    // while the view covers none of the gap.
    engine::Time::SetTimeScale(0.0f);
    rig.look->Aim({1.0f, 0.5f});
    Frames(4);
    rig.look->Aim({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(rig.look->rotationTarget().x, 60.0f);
    EXPECT_FLOAT_EQ(rig.look->rotationTarget().y, 30.0f);
    EXPECT_FLOAT_EQ(rig.look->rotation().x, 0.0f);
    EXPECT_NEAR(Forward().x, 0.0f, 1e-6f);

    // Slow motion slows the look in proportion.
    engine::Time::SetTimeScale(0.5f);
    // At half speed the step is a sixth of the gap instead of a third: 60 / 6 = 10.
    Frames(1);
    EXPECT_FLOAT_EQ(rig.look->rotation().x, 10.0f);
    engine::Time::SetTimeScale(1.0f);
    Frames(80);
    EXPECT_NEAR(rig.look->rotation().x, 60.0f, 1e-3f);
}

TEST_F(LookTest, PitchStopsAtSixtyAndYawWrapsAtAFullTurn) {
    rig.look->Aim({0.0f, 10.0f});  // 150 degrees up in one frame
    Frames(1);
    rig.look->Aim({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(rig.look->rotationTarget().y, 60.0f);
    Frames(80);
    EXPECT_NEAR(rig.look->rotation().y, 60.0f, 1e-3f);
    // From +60 this asks for 300 degrees down, which gives -240. That is less than a full turn, so
    // it is clamped to -60 and not wrapped.
    rig.look->Aim({0.0f, -20.0f});
    Frames(1);
    rig.look->Aim({0.0f, 0.0f});
    Frames(80);
    EXPECT_NEAR(rig.look->rotation().y, -60.0f, 1e-3f);

    // Yaw is free: a full turn lands on 0 for both the view and its target.
    rig.look->Aim({25.0f, 0.0f});  // 375 degrees of target
    // Closing a third of the gap per frame, the view reaches about 353 on the seventh frame and
    // passes 360 on the eighth, where it drops to 0. The loop stops at that first drop, so the
    // checks below see the very frame of the wrap.
    bool wrapped = false;
    for (int i = 0; i < 60 && !wrapped; ++i) {
        const float before = rig.look->rotation().x;
        Frames(1);
        rig.look->Aim({0.0f, 0.0f});
        if (rig.look->rotation().x < before) wrapped = true;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_FLOAT_EQ(rig.look->rotation().x, 0.0f);
    EXPECT_FLOAT_EQ(rig.look->rotationTarget().x, 0.0f);
}

TEST_F(LookTest, RecoilOfTenDegreesIsBelowOneAfterFortyFiveFrames) {
    rig.look->stunY = 10.0f;
    // Recoil keeps 95% per frame: 10 * 0.95^44 is about 1.047 and 10 * 0.95^45 about 0.994, so the
    // crossing falls on frame 45.
    Frames(44);
    EXPECT_GT(rig.look->stunY, 1.0f);
    Frames(1);
    EXPECT_LT(rig.look->stunY, 1.0f);
    EXPECT_NEAR(rig.look->stunY, 10.0f * std::pow(0.95f, 45.0f), 1e-4f);
}

TEST_F(LookTest, RecoilKicksTheViewUpWithoutMovingTheTarget) {
    rig.look->Stun(10.0f);
    Frames(1);
    EXPECT_GT(Forward().y, std::sin(8.0f * math::kDeg2Rad));
    EXPECT_FLOAT_EQ(rig.look->rotationTarget().y, 0.0f);
}

TEST_F(LookTest, HeldBreathFallsBelowFivePercentAfterTwentyNineFrames) {
    rig.look->Noise = true;
    rig.look->Holdbreath(0.0f);
    // Losing a tenth per frame from 1 fits both bounds: 0.9^28 is about 0.052 and 0.9^29 about
    // 0.047.
    Frames(28);
    EXPECT_GT(rig.look->breathHolderVal, 0.05f);
    Frames(1);
    EXPECT_LT(rig.look->breathHolderVal, 0.05f);

    // With the breath held the sway no longer reaches the aim.
    Frames(200);
    // Sampled after the long wait, because sway that is still dying out would count as drift.
    const Vector2 before = rig.look->rotationTarget();
    Frames(30);
    const Vector2 drift = rig.look->rotationTarget() - before;
    EXPECT_LT(std::abs(drift.x) + std::abs(drift.y), 1e-3f);
}

TEST_F(LookTest, SwayMovesTheAimOnlyWhileNoiseIsOn) {
    Frames(30);
    EXPECT_EQ(rig.look->rotationTarget(), Vector2(0.0f));
    rig.look->Noise = true;
    Frames(120);
    EXPECT_NE(rig.look->noiseDelta(), Vector2(0.0f));
    EXPECT_NE(rig.look->rotationTarget(), Vector2(0.0f));
    rig.look->Noise = false;
    Frames(1);
    EXPECT_EQ(rig.look->noiseDelta(), Vector2(0.0f));
}

TEST_F(LookTest, StandingCameraRestsAboveItsSavedPoseAndTheTiltFades) {
    rig.look->CameraForceRotation({0.0f, 0.0f, 20.0f});
    Frames(1);
    // One frame takes 6% off the tilt, 20 to 18.8.
    EXPECT_NEAR(rig.look->localCameraRotationOffset.z, 20.0f * (1.0f - 0.06f), 1e-3f);
    EXPECT_GT(rig.camera->transform().localEulerAngles().z, 0.5f);
    Frames(400);
    EXPECT_NEAR(rig.camera->transform().localPosition().y, 1.6f + 0.3f, 1e-3f);
    EXPECT_NEAR(rig.camera->transform().localPosition().x, 0.0f, 1e-4f);
    EXPECT_LT(std::abs(rig.look->localCameraRotationOffset.z), 1e-3f);
    EXPECT_NEAR(math::Angle(rig.camera->transform().localRotation(), math::kIdentity), 0.0f, 0.05f);
}

TEST_F(LookTest, MoveSquaresTheLengthAndTurnsByTheYawOnly) {
    rig.look->Move({0.0f, 0.0f, 0.5f});
    EXPECT_NEAR(rig.motor->inputMoveDirection.z, 0.25f, 1e-6f);
    // The squared length is capped at 1: an input of 0.5 gives 0.25, but 3 gives 1 and not 9.
    // lastMoveDirection keeps the raw input.
    rig.look->Move({0.0f, 0.0f, 3.0f});
    EXPECT_NEAR(math::Magnitude(rig.motor->inputMoveDirection), 1.0f, 1e-6f);
    EXPECT_EQ(rig.look->lastMoveDirection(), Vector3(0.0f, 0.0f, 3.0f));

    rig.look->Aim({6.0f, 3.0f});  // 90 degrees right, 45 up (target)
    Frames(1);
    rig.look->Aim({0.0f, 0.0f});
    Frames(80);
    rig.look->Move({0.0f, 0.0f, 1.0f});
    const Vector3 dir = rig.motor->inputMoveDirection;
    EXPECT_NEAR(dir.x, 1.0f, 1e-3f);  // forward is now the world's right...
    EXPECT_NEAR(dir.y, 0.0f, 1e-5f);  // ...and stays level although the view looks up
    rig.look->Move({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(rig.motor->inputMoveDirection, Vector3(0.0f));
}

TEST_F(LookTest, BoostRelaxesBackToOne) {
    rig.look->Boost(1.7f);
    Frames(1);
    // The boost loses 2% of its excess over 1 per frame, so 1.7 becomes 1.686.
    EXPECT_NEAR(rig.motor->boostMults, 1.7f - 0.7f * 0.02f, 1e-5f);
    Frames(600);
    EXPECT_NEAR(rig.motor->boostMults, 1.0f, 1e-3f);
}

TEST_F(LookTest, HideGunSwitchesTheWeaponCamera) {
    engine::GameObject& weaponView = scene().Create("GunView");
    rig.look->GunView = &weaponView.AddComponent<engine::Camera>();
    // The argument says whether the gun is shown: false switches its camera off.
    rig.look->HideGun(false);
    EXPECT_FALSE(rig.look->GunView->enabled());
    rig.look->HideGun(true);
    EXPECT_TRUE(rig.look->GunView->enabled());
}

// Wrapping starts at a full turn, not at min or max, and happens once. So 70 is clamped to 60,
// -400 becomes -40 and passes, and -800 becomes -440, which is then clamped to -360.
TEST(FPSControllerClamp, WrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {
        {-370.0f, -360.0f, 360.0f, -10.0f},  {370.0f, -360.0f, 360.0f, 10.0f},
        {70.0f, -60.0f, 60.0f, 60.0f},       {-400.0f, -60.0f, 60.0f, -40.0f},
        {-800.0f, -360.0f, 360.0f, -360.0f}, {30.0f, -60.0f, 60.0f, 30.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FPSController::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST_F(ControlsTest, FirstFrameFindsTheCameraAndMotorAndFreezesABody) {
    Floor();
    Rig rig = MakeRig({0.0f, 0.1f, 0.0f}, false);
    auto& body =
        rig.root->AddComponent<engine::Rigidbody>(engine::Rigidbody::Def{.isKinematic = true});
    // The body is already on the rig when the look runs its first frame, which is when its
    // rotation gets frozen.
    FPSController& look = rig.root->AddComponent<FPSController>();
    Frames(1);
    EXPECT_EQ(look.FPSCamera.Get(), rig.camera);
    EXPECT_EQ(look.motor.Get(), rig.motor);
    EXPECT_TRUE(body.freezeRotation());
}

TEST_F(ControlsTest, TheLookTurnsFPSmainFromItsOwnRestPose) {
    Floor();
    Rig rig = MakeRig();
    engine::GameObject& head = scene().Create("Head");
    head.transform().SetParent(&rig.root->transform(), false);
    head.transform().SetLocalRotation(math::Euler(0.0f, 30.0f, 0.0f));
    // Set before the first frame, so the saved rest pose is the head's own 30 degrees. One unit of
    // aim then gives 30 + 15 = 45 on the head, while the root keeps its yaw of 0.
    rig.look->FPSmain = &head;
    Frames(1);
    rig.look->Aim({1.0f, 0.0f});
    Frames(1);
    rig.look->Aim({0.0f, 0.0f});
    Frames(80);
    EXPECT_NEAR(head.transform().localEulerAngles().y, 45.0f, 1e-2f);
    EXPECT_NEAR(rig.root->transform().eulerAngles().y, 0.0f, 1e-4f);
}
