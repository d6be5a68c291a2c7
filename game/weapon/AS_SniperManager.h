// AS_SniperManager: finds the scene's AS_Environment once so that bullets created
// later take their wind from it.
#pragma once

#include "engine/core/Component.h"

class AS_SniperManager : public engine::Component {
public:
    void Awake() override;
};
