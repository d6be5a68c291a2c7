#include "game/core/PadRumble.h"

#include "engine/input/Input.h"
#include "game/core/PadBindings.h"

namespace {
void Shake(float strength, float seconds) {
    // A controller lying on the desk beside a mouse player stays still.
    if (engine::Input::lastDevice() != engine::InputDevice::Controller) return;
    if (!PadBindings::Current().rumble) return;
    engine::Input::Rumble(strength, seconds);
}
}  // namespace

void PadRumble::Shot() {
    Shake(kShotStrength, kShotSeconds);
}

void PadRumble::Hit() {
    Shake(kHitStrength, kHitSeconds);
}
