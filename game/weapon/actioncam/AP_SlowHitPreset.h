// AP_SlowHitPreset: the hit-watching shot of AP_HitSlowPreset with a slower,
// longer slow motion at the hit.
#pragma once

#include "game/weapon/actioncam/AP_HitSlowPreset.h"

class AP_SlowHitPreset : public AP_HitSlowPreset {
public:
    AP_SlowHitPreset() : AP_HitSlowPreset(0.01f, 3.0f) {}
};
