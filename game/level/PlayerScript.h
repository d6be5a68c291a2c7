// PlayerScript: notes in the debug log when an animal enters the player's trigger volume.
#pragma once

#include "engine/core/Component.h"

class PlayerScript : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
