// The desktop and phone drivers through the real input path (scripted input).
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "game/menu/MainMenu.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/look/FPSInputController.h"
#include "game/weapon/look/FPSInputControllerMobile.h"
#include "tests/support/ControlsFixture.h"

namespace {

using namespace controlstest;

class DesktopDriverTest : public ControlsTest {
protected:
    DesktopDriverTest() {
        MainMenu::SelectedWeapon = 0;
        Floor();
        rig = MakeRig();
        engine::GameObject& holderObject = scene().Create("WeaponRig");
        holderObject.transform().SetParent(&rig.camera->transform(), false);
        holder = &holderObject.AddComponent<GunHanddle>();
        holder->FPScamera = rig.camera;
        first = &AddGun("Rifle");
        second = &AddGun("LongRifle");
        driver = &rig.root->AddComponent<FPSInputController>();
        Frames(15);  // past the rifle's first FireRate window
    }

    Gun& AddGun(const char* name) {
        engine::GameObject& go = scene().Create(name);
        go.transform().SetParent(&holder->transform(), false);
        Gun& gun = go.AddComponent<Gun>();
        gun.ZoomFOVLists = {40.0f, 20.0f, 10.0f};
        return gun;
    }

    Rig rig;
    GunHanddle* holder = nullptr;
    Gun* first = nullptr;
    Gun* second = nullptr;
    FPSInputController* driver = nullptr;
};

}  // namespace

TEST_F(DesktopDriverTest, TourMouseTurnsTheViewAndTheCursorIsLockedWhilePlaying) {
    EXPECT_TRUE(MouseLock::mouseLocked);
    EXPECT_EQ(engine::Screen::lockState(), engine::CursorLockMode::Locked);
    EXPECT_FALSE(engine::Screen::cursorVisible());
    EXPECT_EQ(driver->FPSmotor.Get(), rig.look);
    EXPECT_EQ(driver->gunHanddle.Get(), holder);

    // A full turn is 8,000 counts: 2,000 to the right are a quarter turn, and the view
    // is there in the frame of the motion, not drifting on after the hand stopped.
    script.MouseMoveBy({2000.0f, -400.0f});
    Frames(2);
    EXPECT_NEAR(rig.look->rotation().x, 90.0f, 1e-3f);
    EXPECT_NEAR(rig.look->rotation().y, -18.0f, 1e-3f);
    Frames(5);  // no more motion: the view stays
    EXPECT_NEAR(rig.look->rotation().x, 90.0f, 1e-3f);
}

TEST_F(DesktopDriverTest, ThroughTheScopeACountMovesTheReticleTheSameShareOfTheScreen) {
    // The share of the screen a small turn crosses: its tangent over the half view's.
    auto share = [&](float degrees) {
        const float half = rig.camera->fieldOfView * 0.5f * engine::math::kDeg2Rad;
        return std::tan(degrees * engine::math::kDeg2Rad) / std::tan(half);
    };
    script.MouseMoveBy({100.0f, 0.0f});
    Frames(1);
    const float wide = share(rig.look->rotation().x);
    for (int level : {1, 2}) {
        first->Zooming = true;
        first->IndexZoom = level;
        Frames(120);  // the field of view has eased in
        const float before = rig.look->rotation().x;
        script.MouseMoveBy({100.0f, 0.0f});
        Frames(1);
        EXPECT_NEAR(share(rig.look->rotation().x - before), wide, wide * 0.01f) << level;
    }
}

TEST_F(DesktopDriverTest, TheLookKeepsItsOwnSmoothingWhenTheMouseLetsGo) {
    Frames(1);
    EXPECT_FLOAT_EQ(rig.look->delayMouse, driver->mouseSmoothing);
    script.TapKey("escape");
    Frames(1);
    EXPECT_FLOAT_EQ(rig.look->delayMouse, 3.0f);  // the touch areas' feel
}

TEST_F(DesktopDriverTest, EscapeFreesTheCursorAndAClickTakesItBackWithoutFiring) {
    script.TapKey("escape");
    Frames(1);
    EXPECT_FALSE(MouseLock::mouseLocked);
    EXPECT_EQ(engine::Screen::lockState(), engine::CursorLockMode::None);
    EXPECT_TRUE(engine::Screen::cursorVisible());
    // A free cursor does not turn the view.
    script.MouseMoveBy({50.0f, 0.0f});
    Frames(2);
    EXPECT_FLOAT_EQ(rig.look->rotationTarget().x, 0.0f);

    script.Click({400.0f, 300.0f});
    Frames(2);
    EXPECT_TRUE(MouseLock::mouseLocked);
    EXPECT_EQ(first->AmmoIn, 1);  // the click that locked was not a shot
    script.Click({400.0f, 300.0f});
    Frames(1);
    EXPECT_EQ(first->AmmoIn, 0);
    EXPECT_GT(rig.look->stunY, 5.0f);  // the recoil reaches the view
}

TEST_F(DesktopDriverTest, ShiftRunsAndHoldsTheBreathUntilReleased) {
    script.KeyDown("left shift");
    Frames(1);
    EXPECT_FLOAT_EQ(rig.look->breathHolderValtarget, 0.0f);
    EXPECT_GT(rig.motor->boostMults, 1.6f);
    script.KeyUp("left shift");
    Frames(1);
    EXPECT_FLOAT_EQ(rig.look->breathHolderValtarget, 1.0f);
}

TEST_F(DesktopDriverTest, ARifleJustSwitchedToHoldsTheBreathBeforeItsFirstFrame) {
    holder->SwitchGun(1);
    ASSERT_EQ(holder->CurrentGun.Get(), second);
    holder->HoldBreath(0);  // same frame: the rifle has not started yet
    EXPECT_FLOAT_EQ(rig.look->breathHolderValtarget, 0.0f);
}

TEST_F(DesktopDriverTest, KeyTableReachesTheWeaponHolder) {
    ASSERT_EQ(holder->CurrentGun.Get(), first);

    script.MouseDown(1).Then().MouseUp(1);  // Fire2 flips the zoom
    Frames(2);
    EXPECT_TRUE(first->Zooming);
    script.Scroll(1.0f).Then().Scroll(1.0f).Then().Scroll(-1.0f);
    Frames(3);
    EXPECT_EQ(first->IndexZoom, 1);

    script.TapKey("z")
        .Then(2)
        .TapKey("x")
        .Then(2)
        .TapKey("x")
        .Then(2)
        .TapKey("c")
        .Then(2)
        .TapKey("v")
        .Then(2)
        .TapKey("v");
    Frames(14);
    EXPECT_EQ(first->Offset, Vector2(1.0f, 1.0f));

    script.TapKey("r");
    Frames(1);
    EXPECT_EQ(first->AmmoIn, 0);
    EXPECT_EQ(first->Clip, 0);

    script.TapKey("q");
    Frames(1);
    EXPECT_EQ(holder->CurrentGun.Get(), second);
    EXPECT_EQ(holder->GunIndex, 1);
    script.TapKey("q");
    Frames(2);
    EXPECT_EQ(holder->GunIndex, 0);  // wraps
}

TEST_F(DesktopDriverTest, ArrowKeysWalkTheRigAlongTheView) {
    rig.look->Aim({6.0f, 0.0f});  // a quarter turn to the right
    Frames(1);
    rig.look->Aim({0.0f, 0.0f});
    Frames(60);
    const Vector3 start = rig.root->transform().position();
    script.KeyDown("up");
    Frames(60);
    const Vector3 moved = rig.root->transform().position() - start;
    EXPECT_GT(moved.x, 2.0f);
    EXPECT_LT(std::abs(moved.z), 0.1f);
}

namespace {

class PhoneDriverTest : public ControlsTest {
protected:
    PhoneDriverTest() {
        Floor();
        rig = MakeRig();
        // As a scene builder does: the driver wakes once its areas are set.
        engine::World::BuildScope build(eng.world());
        driver = &rig.root->AddComponent<FPSInputControllerMobile>();
        // Right half of the 800 × 600 screen aims; a stick at the bottom left moves.
        driver->touchAim.Position = TouchPosition::TopRight;
        driver->touchAim.ButtonArea = {0.0f, 0.0f, 400.0f, 600.0f};
        driver->touchMove.Position = TouchPosition::BottomLeft;
        driver->touchMove.ButtonArea = {20.0f, -20.0f, 200.0f, 200.0f};
    }
    void SetUp() override { Frames(1); }
    Rig rig;
    FPSInputControllerMobile* driver = nullptr;
};

}  // namespace

TEST_F(PhoneDriverTest, FirstFrameOfADragOnlyAnchorsThenTheDragTurnsTheView) {
    // Input positions are bottom-left: (600, 300) is the middle of the aim area.
    script.TouchBegin(0, {600.0f, 300.0f});
    Frames(1);
    EXPECT_EQ(rig.look->mouseDirection, Vector2(0.0f));
    EXPECT_TRUE(driver->touchAim.IsPressed);

    script.TouchMove(0, {640.0f, 320.0f});  // right and up
    Frames(1);
    // 40 px right and 20 px up at 0.05 per pixel: 2 units of yaw and 1 of pitch.
    EXPECT_FLOAT_EQ(rig.look->mouseDirection.x, 2.0f);
    EXPECT_FLOAT_EQ(rig.look->mouseDirection.y, 1.0f);
    Frames(1);  // the look reads its input in its own update
    const Vector2 afterDrag = rig.look->rotationTarget();
    EXPECT_GT(afterDrag.x, 0.0f);
    EXPECT_GT(afterDrag.y, 0.0f);

    // The finger rests: each frame adds half the previous turn, fading to nothing.
    Frames(20);
    EXPECT_LT(std::abs(rig.look->mouseDirection.x), 1e-4f);
    EXPECT_NEAR(rig.look->rotationTarget().x, 30.0f + 30.0f, 0.01f);
}

TEST_F(PhoneDriverTest, TouchesOutsideTheAimAreaDoNotTurn) {
    script.TouchBegin(1, {100.0f, 500.0f}).Then().TouchMove(1, {160.0f, 500.0f});
    Frames(3);
    EXPECT_EQ(rig.look->rotationTarget(), Vector2(0.0f));
}

TEST_F(PhoneDriverTest, TheStickWalksTheRig) {
    // The stick spans GUI (20, 380)-(220, 580): bottom-left y 20..220.
    const Vector3 start = rig.root->transform().position();
    script.TouchBegin(2, {120.0f, 120.0f}).Then().TouchMove(2, {120.0f, 200.0f});
    Frames(40);
    EXPECT_GT(rig.root->transform().position().z - start.z, 1.0f);  // up on the stick is forward
}

TEST_F(DesktopDriverTest, WithBothDriversTheLockedMouseOwnsTheLookAndAFreeCursorGivesItToTouch) {
    FPSInputControllerMobile* phone = nullptr;
    {
        engine::World::BuildScope build(eng.world());
        phone = &rig.root->AddComponent<FPSInputControllerMobile>();
        phone->touchAim.ButtonArea = {0.0f, 0.0f, 800.0f, 600.0f};  // the whole screen
    }
    Frames(1);
    script.MouseMoveBy({20.0f, 0.0f});
    Frames(2);
    EXPECT_FLOAT_EQ(rig.look->rotationTarget().x, 0.9f);  // 20 counts of 0.045 degrees

    script.TapKey("escape");
    Frames(1);
    script.TouchBegin(3, {400.0f, 300.0f}).Then().TouchMove(3, {420.0f, 300.0f}).Then().TouchEnd(3);
    Frames(4);
    // 20 px, then half of it again on the frame the finger lifts (the anchor trails),
    // at 0.05 per pixel and 15 degrees per unit.
    EXPECT_NEAR(rig.look->rotationTarget().x, 0.9f + 30.0f * 0.05f * 15.0f, 1e-3f);
    EXPECT_TRUE(phone->isActiveAndEnabled());
}

TEST_F(DesktopDriverTest, AfterTheCursorIsFreedTheFirstDragIsMeasuredFromTheFingerNotAnOldAnchor) {
    {
        engine::World::BuildScope build(eng.world());
        rig.root->AddComponent<FPSInputControllerMobile>().touchAim.ButtonArea = {0.0f, 0.0f,
                                                                                  800.0f, 600.0f};
    }
    Frames(1);
    script.TapKey("escape");
    Frames(1);
    script.TouchBegin(3, {700.0f, 300.0f}).Then().TouchMove(3, {710.0f, 300.0f}).Then().TouchEnd(3);
    Frames(4);
    script.Click({400.0f, 300.0f});
    Frames(2);
    ASSERT_TRUE(MouseLock::mouseLocked);

    // A finger comes down far from the last drag while the mouse owns the look...
    script.TouchBegin(4, {100.0f, 300.0f}).Then().TouchMove(4, {110.0f, 300.0f});
    Frames(2);
    const float before = rig.look->rotationTarget().x;
    // ...and is still down, moving 2 px, when the cursor is freed.
    script.TapKey("escape").Then().TouchMove(4, {112.0f, 300.0f});
    Frames(4);
    ASSERT_FALSE(MouseLock::mouseLocked);
    EXPECT_LT(std::abs(rig.look->rotationTarget().x - before), 5.0f);
}
