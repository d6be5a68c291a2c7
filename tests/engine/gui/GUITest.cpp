/*
 * Drives immediate-mode GUI calls from a component's OnGUI and looks at what they leave behind: 2D
 * draw commands, button clicks and log lines. A test puts its drawing code into the painter's
 * callback, runs whole engine frames and then reads the results. The callback stays in place, so
 * it draws again on each later frame until it is replaced.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiSubsystem.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/util/Log.h"

using namespace engine;

namespace {

class Painter : public Component {
public:
    std::function<void()> paint;
    void OnGUI() override {
        if (paint) paint();
    }
};

class GUITest : public ::testing::Test {
protected:
    // The body runs after the members below are built, so the size is set with the engine already
    // up. The click positions count on the height of 600.
    GUITest() { Screen::SetSize(800, 600); }
    // Must stay ahead of the members below, which are initialised from it in the order of
    // declaration.
    Engine eng;
    GuiSubsystem& gui = eng.Get<GuiSubsystem>();
    ScriptedInput script{eng.Get<InputSubsystem>()};
    Painter& painter = eng.scenes().activeScene().Create("HUD").AddComponent<Painter>();
    const DrawList2D& list() { return eng.Get<GuiSubsystem>().drawList(); }
    void Frame() { eng.Frame(1.0 / 60.0); }
};

}  // namespace

TEST_F(GUITest, TourOfAScoreOverlay) {
    int score = 0;
    painter.paint = [&] {
        GUIStyle style;
        style.fontSize = 35;
        style.normal.textColor = Color::Black();
        style.alignment = TextAnchor::MiddleLeft;
        GUI::Label({20, 20, 300, 40}, "SCORE " + std::to_string(score), style);
        GUI::color = Color(1, 1, 1, 0.8f);
        // Even an empty texture has to leave an Image command in the list.
        GUI::DrawTexture({390, 290, 20, 20}, TextureRef{});
        GUI::color = Color::White();
        GUI::Label({20, 60, 300, 40}, "BEST");
    };
    // The callback holds score by reference, so the label shows the value at the time of the
    // frame.
    score = 7;
    Frame();
    const auto& cmds = list().commands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].kind, DrawCommand2D::Kind::Text);
    EXPECT_EQ(list().TextOf(cmds[0]), "SCORE 7");
    EXPECT_EQ(cmds[0].fontSize, 35);
    EXPECT_EQ(cmds[0].alignment, TextAnchor::MiddleLeft);
    EXPECT_EQ(cmds[0].color, Color::Black());
    EXPECT_EQ(cmds[0].rect, (Rect{20, 20, 300, 40}));
    EXPECT_EQ(cmds[1].kind, DrawCommand2D::Kind::Image);
    EXPECT_EQ(cmds[1].color, Color(1, 1, 1, 0.8f));
    EXPECT_EQ(list().TextOf(cmds[2]), "BEST");
    EXPECT_EQ(cmds[2].color, Color::White());  // default label colour under white

    // Each pass starts afresh: the list, the colour and the skin.
    GUI::color = Color::Red();
    painter.paint = [&] { GUI::Label({0, 0, 10, 10}, "only"); };
    Frame();
    ASSERT_EQ(list().commands().size(), 1u);
    EXPECT_EQ(list().commands()[0].color, Color::White());
}

TEST_F(GUITest, GlobalColourTintsStyleColourAndSkinIsUsed) {
    GUISkin skin;
    skin.label.fontSize = 22;
    skin.label.normal.textColor = Color(0.5f, 1, 1, 1);
    painter.paint = [&] {
        GUI::skin = &skin;
        GUI::color = Color(1, 0.5f, 1, 0.5f);
        GUI::Label({0, 0, 10, 10}, "tinted");
    };
    Frame();
    ASSERT_EQ(list().commands().size(), 1u);
    EXPECT_EQ(list().commands()[0].fontSize, 22);
    // The two colours multiply channel by channel: 0.5 x 1, 1 x 0.5, 1 x 1 and 1 x 0.5.
    EXPECT_EQ(list().commands()[0].color, Color(0.5f, 0.5f, 1, 0.5f));
}

TEST_F(GUITest, ButtonClicksWhenPressedAndReleasedInsideInGuiCoordinates) {
    int clicks = 0;
    // Top-left GUI rect (100, 50, 200, 100) is bottom-left y 450..550 on a 600 screen.
    painter.paint = [&] {
        if (GUI::Button({100, 50, 200, 100}, "Go")) ++clicks;
    };
    script.Click({150, 500});
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);
    // Pressed inside but released at y 100, which is GUI y 500 and well below the button, so no
    // click counts.
    script.MouseMoveTo({150, 500}).MouseDown().Then().MouseMoveTo({150, 100}).MouseUp();
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);
    // This is GUI (299, 149), one unit inside the right edge at 300 and the bottom edge at 150.
    script.Tap(0, {299, 451});
    Frame();
    Frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(GUITest, CallsOutsideOnGuiAreIgnoredWithALogLine) {
    Frame();
    Log::Capture capture;
    GUI::Label({0, 0, 1, 1}, "stray");
    EXPECT_TRUE(list().empty());
    EXPECT_TRUE(capture.Contains("outside an OnGUI pass"));
}
