// MyAppStart: a second start-up of the mediation SDK for scenes that carry it instead of
// MediationInitialization: client-side reward callbacks, diagnostics, the older banner
// events (logged only) and the start with the app key; no consent flag, no banner.
// With both components in a scene the SDK would be asked to start twice.
#pragma once

#include <string>

#include "engine/core/Component.h"

class MyAppStart : public engine::Component {
public:
    std::string appKey;  // the mediation app key (a setting)

    void Start() override;
    void OnApplicationPause(bool paused) override;
};
