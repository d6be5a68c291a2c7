// AdmobBase: base of the ad components; carries the test of whether the ad SDK can
// run on this device at all.
#pragma once

#include "engine/core/Component.h"
#include "services/adnetwork/AdTypes.h"

namespace engine {
class Platform;
}

class AdmobBase : public engine::Component {
public:
    // False only on "Android OS 8.1.0" with less than 1024 MB of memory, where the
    // SDK is known not to work. Reads the running engine's platform facts.
    static bool IsValidSDK();
    static bool IsValidSDK(const engine::Platform& platform);

    // The orientation ads are laid out for, read afresh at every request: the screen's
    // own, portrait when it is taller than wide.
    static services::ScreenOrientation CurrentOrientation();

protected:
    AdmobBase() = default;
};
