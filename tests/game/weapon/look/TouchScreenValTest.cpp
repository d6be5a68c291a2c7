/*
 * Checks the on-screen touch area by handing it lists of touches directly, without an engine or
 * real input. Initial works out the area from the screen size, the anchor and the offset, so both
 * must be set before it is called. Touches arrive with a bottom-left origin while the area and its
 * positions use a top-left one, and the helper At does the flip for the tests. The drag and stick
 * calls remember an anchor from the first touch, so their results depend on the calls made before.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Touch.h"
#include "game/weapon/look/TouchScreenVal.h"

namespace {

using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

constexpr int kW = 800;
constexpr int kH = 600;

// A touch at a GUI point (top-left origin), as Input would report it (bottom-left).
Touch At(float guiX, float guiY, TouchPhase phase, int finger = 0) {
    Touch t;
    t.fingerId = finger;
    // On the 600 pixel high screen a GUI y of 150 is reported as 450.
    t.position = {guiX, static_cast<float>(kH) - guiY};
    t.phase = phase;
    return t;
}

class TouchAreaTest : public ::testing::Test {
protected:
    TouchAreaTest() {
        // The size has to be known before Initial runs. The pad then covers 100 to 300 on both
        // axes.
        engine::Screen::SetSize(kW, kH);
        pad.Position = TouchPosition::TopLeft;
        pad.ButtonArea = {100.0f, 100.0f, 200.0f, 200.0f};
        pad.Initial();
    }
    TouchScreenVal pad;
};

}  // namespace

// A centred anchor takes half the screen minus half the area, and a right or bottom one the screen
// minus the whole area. Top gives x = 400 - 50 - 10 = 340, and BottomRight gives x = 800 - 100 -
// 10 = 690. The button's initial position is the centre of the placed area.
TEST(TouchScreenValAnchors, EveryAnchorPlacesTheAreaFromItsScreenPoint) {
    engine::Screen::SetSize(kW, kH);
    struct Case {
        TouchPosition anchor;
        float x, y;
    };
    // ButtonArea (-10, -10, 100, 100): the anchor's shift plus the offset.
    const Case cases[] = {
        {TouchPosition::TopLeft, -10, -10},
        {TouchPosition::Top, 340, -10},
        {TouchPosition::TopRight, 690, -10},
        {TouchPosition::MiddleLeft, -10, 240},
        {TouchPosition::Middle, 340, 240},
        {TouchPosition::MiddleRight, 690, 240},
        {TouchPosition::BottomLeft, -10, 490},
        {TouchPosition::Bottom, 340, 490},
        {TouchPosition::BottomRight, kW - 110, kH - 110},
    };
    for (const Case& c : cases) {
        TouchScreenVal area;
        area.Position = c.anchor;
        area.ButtonArea = {-10.0f, -10.0f, 100.0f, 100.0f};
        area.Initial();
        SCOPED_TRACE(static_cast<int>(c.anchor));
        EXPECT_FLOAT_EQ(area.AreaTouch.x, c.x);
        EXPECT_FLOAT_EQ(area.AreaTouch.y, c.y);
        EXPECT_FLOAT_EQ(area.AreaTouch.width, 100.0f);
        EXPECT_FLOAT_EQ(area.buttonPositionInitial.x, c.x + 50.0f);
        EXPECT_FLOAT_EQ(area.buttonPositionInitial.y, c.y + 50.0f);
    }
}

// Half of 801 counts as 400, so x is 400 - 50 = 350 and not 350.5.
TEST(TouchScreenValAnchors, ScreenHalvesAreWholePixels) {
    engine::Screen::SetSize(801, 601);
    TouchScreenVal area;
    area.ButtonArea = {0.0f, 0.0f, 100.0f, 100.0f};
    area.Initial();  // Middle
    EXPECT_FLOAT_EQ(area.AreaTouch.x, 350.0f);
    EXPECT_FLOAT_EQ(area.AreaTouch.y, 250.0f);
}

TEST_F(TouchAreaTest, ContainsConvertsBottomLeftTouchesAndIncludesTheEdges) {
    EXPECT_TRUE(pad.Contains(At(100, 100, TouchPhase::Began).position));
    EXPECT_TRUE(pad.Contains(At(300, 300, TouchPhase::Began).position));
    EXPECT_FALSE(pad.Contains(At(301, 200, TouchPhase::Began).position));
    // The same bottom-left coordinates taken as GUI ones would be outside.
    EXPECT_FALSE(pad.Contains({150.0f, 150.0f}));
}

TEST_F(TouchAreaTest, DragFirstFrameOnlyAnchorsThenFollowsAndFadesWhileResting) {
    std::vector<Touch> t{At(150, 150, TouchPhase::Began)};
    EXPECT_EQ(pad.OnDragDirection(true, t), Vector2(0.0f));
    EXPECT_TRUE(pad.IsPressed);
    EXPECT_EQ(pad.controllerPositionTemp, Vector2(150.0f, 150.0f));

    // The result is the distance from the anchor at 150, 150. The anchor then moves half the way
    // to the finger, to 160, 145, so a finger at rest gives 10 next time, then 5.
    t = {At(170, 140, TouchPhase::Moved)};
    EXPECT_EQ(pad.OnDragDirection(true, t), Vector2(20.0f, -10.0f));  // GUI y, raw
    EXPECT_EQ(pad.buttonPosition, Vector2(170.0f, 140.0f));

    // Resting: the anchor halves the gap every call, so the turn fades out.
    t = {At(170, 140, TouchPhase::Stationary)};
    float previous = 20.0f;
    for (int i = 0; i < 8; ++i) {
        const Vector2 d = pad.OnDragDirection(true, t);
        EXPECT_NEAR(d.x, previous / 2.0f, 1e-4f);
        previous = d.x;
    }
    // Eight halvings leave 20 / 256, about 0.08.
    EXPECT_LT(previous, 0.1f);
}

// With the flag false the anchor stays at 150, so a finger held at 160 keeps returning 10 instead
// of fading. Finger 1 moves 100 pixels outside the pad and adds nothing.
TEST_F(TouchAreaTest, DragWithoutFixdragKeepsTheAnchorAndIgnoresOutsideFingers) {
    std::vector<Touch> t{At(150, 150, TouchPhase::Began), At(600, 500, TouchPhase::Began, 1)};
    pad.OnDragDirection(false, t);
    t = {At(160, 150, TouchPhase::Moved), At(700, 550, TouchPhase::Moved, 1)};
    EXPECT_EQ(pad.OnDragDirection(false, t), Vector2(10.0f, 0.0f));
    t = {At(160, 150, TouchPhase::Stationary), At(700, 550, TouchPhase::Stationary, 1)};
    EXPECT_EQ(pad.OnDragDirection(false, t), Vector2(10.0f, 0.0f));  // anchor stays put
    t = {At(700, 550, TouchPhase::Moved, 1)};
    EXPECT_EQ(pad.OnDragDirection(false, t), Vector2(0.0f));
}

TEST_F(TouchAreaTest, StickGivesAUnitDirectionWithUpAsPositive) {
    std::vector<Touch> t{At(200, 200, TouchPhase::Began)};
    EXPECT_EQ(pad.OnTouchDirection(false, t), Vector2(0.0f));
    t = {At(230, 160, TouchPhase::Moved)};  // right and up on the screen
    const Vector2 d = pad.OnTouchDirection(false, t);
    // The offset on screen is 30, -40 with length 50. Dividing by the length and flipping y gives
    // 0.6, 0.8, whereas the drag call leaves y pointing down.
    EXPECT_NEAR(d.x, 0.6f, 1e-5f);
    EXPECT_NEAR(d.y, 0.8f, 1e-5f);
    // Back at the anchor: too short to have a direction.
    t = {At(200, 200, TouchPhase::Moved)};
    EXPECT_EQ(pad.OnTouchDirection(false, t), Vector2(0.0f));
    EXPECT_EQ(pad.buttonPosition, Vector2(200.0f, 200.0f));
}

TEST_F(TouchAreaTest, PressAndReleaseReportTheirPhasesInsideOnly) {
    struct Case {
        TouchPhase phase;
        float x;
        bool press, release;
    };
    const Case cases[] = {
        {TouchPhase::Began, 150, true, false},    {TouchPhase::Stationary, 150, true, false},
        {TouchPhase::Moved, 150, false, false},   {TouchPhase::Ended, 150, false, true},
        {TouchPhase::Canceled, 150, false, true}, {TouchPhase::Began, 500, false, false},
        {TouchPhase::Ended, 500, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.phase) * 1000 + static_cast<int>(c.x));
        const std::vector<Touch> t{At(c.x, 150, c.phase)};
        // The release check of the row before can leave the flag set, so it is cleared for each
        // row.
        pad.IsPressed = false;
        EXPECT_EQ(pad.OnTouchPress(t), c.press);
        EXPECT_EQ(pad.IsPressed, c.press);
        EXPECT_EQ(pad.OnTouchRelease(t), c.release);
        // OnTouchRelease leaves its own result in IsPressed, so a Began touch that has just set
        // the flag finds it cleared again here.
        EXPECT_EQ(pad.IsPressed, c.release);
    }
}
