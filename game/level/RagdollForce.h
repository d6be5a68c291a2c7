// RagdollForce: gives a fresh corpse's bones one starting velocity, so it falls the
// way the shot pushed it instead of dropping dead still.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class RagdollForce : public engine::Component {
public:
    engine::Vector3 startingVelocity{0.0f};  // m/s

    void Start() override;
};
