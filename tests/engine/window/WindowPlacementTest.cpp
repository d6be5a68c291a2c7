// Where the window opens: a chosen size always as chosen, the default size filling a
// display that has no room for it.
#include "engine/window/WindowPlacement.h"

#include <gtest/gtest.h>

#include "engine/window/Window.h"

namespace {

using engine::WindowDef;
using engine::WindowPlacement;

struct PlacementCase {
    const char* name;
    bool fitDisplay;
    WindowPlacement::Area display;
    bool fills;
};

class WindowPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacementTest, TheDefaultSizeGivesWayOnlyToADisplayWithoutRoom) {
    const PlacementCase& c = GetParam();
    WindowDef def;  // 1280 x 720
    def.fitDisplay = c.fitDisplay;
    const WindowPlacement p = WindowPlacement::For(def, &c.display);
    if (c.fills) {
        EXPECT_FALSE(p.centred);
        EXPECT_EQ(p.x, c.display.x);
        EXPECT_EQ(p.y, c.display.y);
        EXPECT_EQ(p.width, c.display.width);
        EXPECT_EQ(p.height, c.display.height);
        EXPECT_TRUE(p.maximised);
    } else {
        EXPECT_TRUE(p.centred);
        EXPECT_EQ(p.width, 1280);
        EXPECT_EQ(p.height, 720);
        EXPECT_FALSE(p.maximised);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowPlacementTest,
    ::testing::Values(
        // A handheld's screen: a 1280 x 720 window would leave bands above and below.
        PlacementCase{"Handheld1280x800", true, {0, 0, 1280, 800}, true},
        PlacementCase{"Laptop1366x768UnderATaskBar", true, {0, 0, 1366, 728}, true},
        PlacementCase{"SecondDisplayOffset", true, {1920, 40, 1280, 760}, true},
        PlacementCase{"RoomyDesktop", true, {0, 0, 1920, 1040}, false},
        // A size the player chose is theirs, whatever the display.
        PlacementCase{"ChosenSizeOnAHandheld", false, {0, 0, 1280, 800}, false},
        PlacementCase{"DisplayReportsNothing", true, {0, 0, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowPlacement, FullScreenAndAnUnknownDisplayKeepTheSize) {
    WindowDef def;
    def.fitDisplay = true;
    def.width = 10;
    EXPECT_EQ(WindowPlacement::For(def, nullptr).width, 64) << "never below the smallest window";
    def.fullscreen = true;
    const WindowPlacement::Area handheld{0, 0, 1280, 800};
    EXPECT_FALSE(WindowPlacement::For(def, &handheld).maximised);
}

}  // namespace
