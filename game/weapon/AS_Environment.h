// AS_Environment: the level's weather as bullets feel it (one per scene).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class AS_Environment : public engine::Component {
public:
    // Acceleration in m/s^2 that every bullet adds to its velocity each physics
    // step (so a steady crosswind bends the path more the longer the flight).
    engine::Vector3 WindSpeed{0.0f};
};
