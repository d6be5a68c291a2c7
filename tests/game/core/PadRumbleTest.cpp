#include "game/core/PadRumble.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSubsystem.h"
#include "engine/util/Config.h"
#include "game/level/DamageManager.h"

namespace {

// A hit on an animal shakes the pad of a controller player, once per hit, and only while
// the controller is the device in use and rumble is on.
TEST(PadRumbleTest, AHitShakesAControllerPlayersPad) {
    engine::Engine eng;
    engine::InputSubsystem& input = eng.Get<engine::InputSubsystem>();
    auto& animal = engine::GameObject::Create("Animal").AddComponent<DamageManager>();
    animal.hp = 100;

    animal.ApplyDamage(10, {}, 50.0f);
    EXPECT_EQ(input.TakeRumble().strength, 0.0f) << "a mouse player's pad stays still";

    input.Feed(engine::RawInputEvent::PadButton(static_cast<int>(engine::PadControl::A), true));
    eng.Frame(1.0 / 60.0);
    animal.ApplyDamage(10, {}, 50.0f);
    EXPECT_FLOAT_EQ(input.TakeRumble().strength, PadRumble::kHitStrength);

    eng.config().Set("controller.rumble", false);
    animal.ApplyDamage(10, {}, 50.0f);
    EXPECT_EQ(input.TakeRumble().strength, 0.0f) << "rumble switched off";
}

}  // namespace
