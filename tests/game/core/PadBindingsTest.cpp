/*
 * Checks how a raw stick position becomes a response and how button names in the engine's config
 * become bindings. The second test changes the config and asks for the current bindings again,
 * then passes the settings through PlayerSettings and back.
 */
#include "game/core/PadBindings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/util/Config.h"
#include "game/core/PlayerSettings.h"

namespace {

TEST(PadBindingsTest, TheStickHasADeadZoneThenASquaredCurveAlongItsDirection) {
    PadBindings pad;
    pad.deadZone = 0.2f;
    struct Case {
        engine::Vector2 stick;
        engine::Vector2 want;
    };
    // The length past the dead zone is rescaled to 0..1 and then squared: for 0.6 that is (0.6 -
    // 0.2) / 0.8 = 0.5, giving 0.25 with the sign kept. The corner's length of about 1.27 is
    // limited to 1.
    const Case cases[] = {
        {{0.19f, 0.0f}, {0.0f, 0.0f}},               // inside the dead zone
        {{0.0f, -0.6f}, {0.0f, -0.25f}},             // half way past it: a quarter
        {{1.0f, 0.0f}, {1.0f, 0.0f}},                // full
        {{0.9f, 0.9f}, {0.70710677f, 0.70710677f}},  // a corner is no faster than full
    };
    for (const Case& c : cases) {
        const engine::Vector2 got = pad.StickResponse(c.stick);
        EXPECT_NEAR(got.x, c.want.x, 1e-4f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(got.y, c.want.y, 1e-4f) << c.stick.x << "," << c.stick.y;
    }
}

TEST(PadBindingsTest, BindingsComeFromTheSettingsAndAnUnknownNameKeepsTheDefault) {
    engine::Engine eng;
    engine::Config& config = eng.config();
    config.Set("controller.fire", "a");
    config.Set("controller.reload", "trigger of doom");
    config.Set("controller.deadZone", 5.0f);
    const PadBindings& pad = PadBindings::Current();
    EXPECT_EQ(pad.fire, engine::PadControl::A);
    EXPECT_EQ(pad.reload, engine::PadControl::X);
    EXPECT_EQ(pad.zoom, engine::PadControl::LeftTrigger);
    EXPECT_FLOAT_EQ(pad.deadZone, PlayerSettings::kMaxPadDeadZone);
    // A change of the settings is picked up.
    config.Set("controller.fire", "righttrigger");
    EXPECT_EQ(PadBindings::Current().fire, engine::PadControl::RightTrigger);
    // And the settings file carries them.
    PlayerSettings::FromConfig(config).ApplyTo(config);
    // This key was not set above, so the value is the default, written out by ApplyTo.
    EXPECT_EQ(config.GetString("controller.zoomIn", ""), "rightshoulder");
}

}  // namespace
