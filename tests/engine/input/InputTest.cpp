/*
 * Checks how raw input events become the per-frame state that the static Input calls report: keys,
 * axes, buttons, touches, controllers and rumble. Events reach the subsystem either through the
 * script, which spreads them over frames with Then, or directly through Feed. Nearly all the tests
 * then run a frame before reading, because edges, deltas and touch phases belong to a frame. The
 * rumble test needs no frame, since it reads its request straight back from the subsystem.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInput.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    // The height matters to the touch tests: raw y runs down from the top, so they need 600 to
    // work out the flipped value.
    InputTest() { Screen::SetSize(800, 600); }
    Engine eng;
    // Declaration order counts here: the reference comes from eng, and script is built on the
    // reference, so eng must stay first.
    InputSubsystem& input = eng.Get<InputSubsystem>();
    ScriptedInput script{input};
    // The expected axis values are worked out for this 0.1 s step; another default would change
    // them.
    void Frame(double dt = 0.1) { eng.Frame(dt); }
};

}  // namespace

TEST_F(InputTest, TourOfScriptedInput) {
    // Three frames of input: press and place the pointer, move it by (10, 20), then release.
    script.KeyDown("w").MouseMoveTo({100, 50}).Then().MouseMoveTo({110, 70}).Then().KeyUp("w");

    Frame();
    EXPECT_TRUE(Input::GetKeyDown("w"));
    EXPECT_TRUE(Input::GetKey("w"));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 100.0f);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 50.0f);      // bottom-left survives the round trip
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-5f);  // 3 units/s for 0.1 s
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);

    Frame();
    EXPECT_FALSE(Input::GetKeyDown("w"));  // edges last one frame
    EXPECT_TRUE(Input::GetKey("w"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);  // 10 px x 0.1
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 2.0f);  // moving up is positive
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.6f, 1e-5f);

    Frame();
    EXPECT_TRUE(Input::GetKeyUp("w"));
    EXPECT_FALSE(Input::GetKey("w"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    // Down from 0.6 by 3 units/s for 0.1 s, while the raw axis drops to 0 at once.
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-5f);  // falls back by gravity
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    Frame();
    EXPECT_FALSE(Input::GetKeyUp("w"));
}

TEST_F(InputTest, AxisSmoothingReachesFullAndSnapsOnReversal) {
    script.KeyDown("d");
    // Five frames would add up to 1.5 at 0.3 a frame, so the clamp is really reached.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // clamped at 1 after 0.33 s
    // Both keys drive the same axis from opposite ends. Without the snap, the step from 1 would
    // give 0.7 instead of -0.3.
    script.KeyUp("d").KeyDown("left");
    Frame();
    // Reversal snaps through zero: one step from 0 toward -1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
}

TEST_F(InputTest, ButtonsMapMouseAndKeys) {
    script.MouseDown(0).KeyDown("space").Then().MouseUp(0).KeyDown("left alt");
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButton("Fire2"));
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_TRUE(Input::GetButtonDown("Fire2"));
    // Space is still held from the first frame, so the button is down but has no new edge.
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
}

TEST_F(InputTest, TouchPhasesAdvanceInOrder) {
    // The doubled Then leaves the second frame without a touch event, which is what makes the
    // finger Stationary there.
    script.TouchBegin(3, {10, 20}).Then().Then().TouchMove(3, {15, 30}).Then().TouchEnd(3);
    const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved,
                                   TouchPhase::Ended};
    for (TouchPhase phase : expected) {
        Frame();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, phase);
        EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    }
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);  // removed after its Ended frame
}

TEST_F(InputTest, TouchMoveCarriesDeltaAndAQuickTapEndsNextFrame) {
    // Two moves in one frame add up: from (10, 20) to (20, 25) gives a delta of (10, 5), not the
    // (6, 2) of the last move alone.
    script.TouchBegin(0, {10, 20}).Then().TouchMove(0, {14, 23}).TouchMove(0, {20, 25});
    Frame();
    Frame();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 5));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 25));
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 0.1f, 1e-4f);

    // Began and ended within one frame: Began is still seen, Ended follows.
    input.Feed(RawInputEvent::Touch(7, RawTouchPhase::Began, 50, 600 - 50));
    input.Feed(RawInputEvent::Touch(7, RawTouchPhase::Ended, 50, 600 - 50));
    Frame();
    // Finger 0 was never lifted, so it keeps index 0 and the new finger is found at index 1.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(50, 50));
    Frame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

TEST_F(InputTest, TheLatestInputSaysWhetherAFingerOrTheMouseAndKeysPlay) {
    EXPECT_FALSE(Input::lastInputWasTouch());
    struct Step {
        RawInputEvent event;
        bool touch;
    };
    // Rows depend on their order: one that should change nothing expects the answer of the row
    // before it. The last argument of the finger 0 row marks a touch made by the mouse.
    const Step steps[] = {
        {RawInputEvent::Touch(3, RawTouchPhase::Began, 10, 10), true},
        {RawInputEvent::MouseMove(5, 5, 0, 0), true},  // a pointer that did not move
        {RawInputEvent::MouseMove(6, 5, 1, 0), false},
        {RawInputEvent::Touch(3, RawTouchPhase::Moved, 12, 10), true},
        {RawInputEvent::KeyDown("w"), false},
        {RawInputEvent::Touch(0, RawTouchPhase::Began, 10, 10, true), false},  // the mouse's
        {RawInputEvent::Touch(3, RawTouchPhase::Ended, 12, 10), true},
        {RawInputEvent::Wheel(1.0f), false},
    };
    for (const Step& step : steps) {
        input.Feed(step.event);
        Frame();
        EXPECT_EQ(Input::lastInputWasTouch(), step.touch) << static_cast<int>(step.event.kind);
    }
}

TEST_F(InputTest, QuickSecondTapCountsUp) {
    // The second tap lands two frames (0.2 s) later and about 5 px away, close enough in time and
    // place to count as a repeat.
    script.Tap(0, {100, 100}).Then(2).Tap(0, {105, 102});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
    Frame();
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
}

TEST_F(InputTest, FocusLossReleasesEverything) {
    script.KeyDown("left shift").MouseDown(1).Then();
    Frame();
    // No release events are fed, so the up edges below can come only from the loss of focus.
    input.Feed(RawInputEvent::FocusLost());
    Frame();
    EXPECT_FALSE(Input::GetKey("left shift"));
    EXPECT_TRUE(Input::GetKeyUp("left shift"));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST_F(InputTest, RawKeyNamesAreLowerCasedAndScrollIsScaled) {
    input.Feed(RawInputEvent::KeyDown("Left Shift"));
    input.Feed(RawInputEvent::Wheel(-2.0f));
    Frame();
    EXPECT_TRUE(Input::GetKey("left shift"));
    // The axis is the wheel's -2 times 0.1, while mouseScrollDelta keeps the unscaled amount.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -0.2f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -2));
    EXPECT_FLOAT_EQ(Input::GetAxis("No Such Axis"), 0.0f);
}

TEST_F(InputTest, AControllersButtonsTriggersAndPluggingReadAsThePlayersDevice) {
    input.Feed(RawInputEvent::PadsChanged(1));
    input.Feed(RawInputEvent::PadAxis(static_cast<int>(PadAxis::RightX), 0.2f));  // drift
    Frame();
    EXPECT_EQ(Input::padsConnected(), 1);
    EXPECT_EQ(Input::lastDevice(), InputDevice::KeyboardMouse) << "a drifting stick is nobody's";
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::RightX), 0.2f);

    input.Feed(RawInputEvent::PadButton(static_cast<int>(PadControl::A), true));
    input.Feed(RawInputEvent::PadAxis(static_cast<int>(PadAxis::RightTrigger), 0.7f));
    Frame();
    EXPECT_EQ(Input::lastDevice(), InputDevice::Controller);
    EXPECT_TRUE(Input::GetPadDown(PadControl::A));
    EXPECT_TRUE(Input::GetPadDown(PadControl::RightTrigger)) << "a trigger past half way is held";
    Frame();
    EXPECT_TRUE(Input::GetPad(PadControl::A));
    EXPECT_FALSE(Input::GetPadDown(PadControl::A)) << "an edge lasts one frame";

    // Falling from 0.7 to 0.3 crosses the half-way mark and gives the trigger its up edge; the
    // mouse movement in the same frame takes over as last device.
    input.Feed(RawInputEvent::PadAxis(static_cast<int>(PadAxis::RightTrigger), 0.3f));
    input.Feed(RawInputEvent::MouseMove(5, 5, 3, 0));
    Frame();
    EXPECT_TRUE(Input::GetPadUp(PadControl::RightTrigger));
    EXPECT_EQ(Input::lastDevice(), InputDevice::KeyboardMouse);

    // Pulled out with A held: released, with its edge, and the sticks at rest.
    input.Feed(RawInputEvent::PadsChanged(0));
    Frame();
    EXPECT_EQ(Input::padsConnected(), 0);
    EXPECT_TRUE(Input::GetPadUp(PadControl::A));
    EXPECT_FALSE(Input::GetPad(PadControl::A));
    // The stick was last reported at 0.2 and no event has centred it, so the zero comes from
    // unplugging.
    EXPECT_EQ(Input::GetPadAxis(PadAxis::RightX), 0.0f);

    // Out-of-range values from a backend are held to the axis' range.
    input.Feed(RawInputEvent::PadAxis(static_cast<int>(PadAxis::LeftTrigger), -0.5f));
    // Axis values are still taken with no pad connected, and 3 is cut to 1.
    input.Feed(RawInputEvent::PadAxis(static_cast<int>(PadAxis::LeftY), 3.0f));
    input.Feed(RawInputEvent::PadAxis(99, 1.0f));
    input.Feed(RawInputEvent::PadButton(static_cast<int>(PadControl::LeftTrigger), true));
    Frame();
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftTrigger), 0.0f);
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftY), 1.0f);
    EXPECT_FALSE(Input::GetPad(PadControl::LeftTrigger)) << "a trigger is an axis, not a button";
}

TEST_F(InputTest, RumbleRequestsOfOneFrameMakeOneAndAreTakenOnce) {
    input.Rumble(0.4f, 0.1f);
    input.Rumble(0.9f, 0.05f);
    // Were this one counted, its 5 seconds would outlast the 0.1 expected below.
    input.Rumble(0.0f, 5.0f);  // no strength: no request
    const auto r = input.TakeRumble();
    // Strength and length are each the largest asked for, so the result mixes 0.9 from the second
    // request with 0.1 s from the first.
    EXPECT_FLOAT_EQ(r.strength, 0.9f);
    EXPECT_FLOAT_EQ(r.seconds, 0.1f);
    // Taking the request clears it, so a second take finds no strength.
    EXPECT_EQ(input.TakeRumble().strength, 0.0f);
    // Both values are over the limits and come back as full strength for 2 seconds.
    input.Rumble(7.0f, 60.0f);
    const auto big = input.TakeRumble();
    EXPECT_FLOAT_EQ(big.strength, 1.0f);
    EXPECT_FLOAT_EQ(big.seconds, 2.0f);
}
