/*
 * Loads small settings texts and checks the window size and frame rate read from them, together
 * with what is logged. A value outside its limits gives way to the default and one log line naming
 * the file, the key and the value; a missing key gives the default silently.
 */
#include "app/WindowSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/util/Config.h"
#include "engine/util/Log.h"

namespace {

using engine::Log;
using ridgeline::WindowSettings;

struct SettingsCase {
    const char* name;
    const char* file;
    int width, height, frameRate;
    const char* complaint;  // null: no line
};

class WindowSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(WindowSettingsTest, FileValuesObeyTheCommandLinesLimits) {
    const SettingsCase& c = GetParam();
    engine::Config config;
    ASSERT_TRUE(config.LoadText(c.file, "settings.json"));
    // Starts after the load and before the read, so only lines logged by From are counted.
    Log::Capture capture;
    const WindowSettings s = WindowSettings::From(config);
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.height, c.height);
    EXPECT_EQ(s.targetFrameRate, c.frameRate);
    if (!c.complaint) {
        EXPECT_EQ(capture.Size(), 0u);
        return;
    }
    ASSERT_EQ(capture.Size(), 1u);
    EXPECT_TRUE(capture.Contains("settings.json")) << capture.Lines()[0].text;
    EXPECT_TRUE(capture.Contains(c.complaint)) << capture.Lines()[0].text;
}

// A bad value is replaced, not clamped: width -100 gives 1280, not the minimum 64. InRange sits on
// both size limits, which are therefore inclusive.
INSTANTIATE_TEST_SUITE_P(
    Files, WindowSettingsTest,
    ::testing::Values(
        SettingsCase{"InRange", R"({"window":{"width":64,"height":16384},"targetFrameRate":144})",
                     64, 16384, 144, nullptr},
        SettingsCase{"NoFile", "{}", 1280, 720, -1, nullptr},
        SettingsCase{"NegativeWidth", R"({"window":{"width":-100}})", 1280, 720, -1,
                     "'window.width' is -100, outside 64 to 16384"},
        SettingsCase{"HugeHeight", R"({"window":{"height":99999}})", 1280, 720, -1,
                     "'window.height' is 99999"},
        SettingsCase{"FrameRate", R"({"targetFrameRate":-7})", 1280, 720, -1,
                     "'targetFrameRate' is -7, outside -1 to 1000"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
