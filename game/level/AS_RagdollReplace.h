// AS_RagdollReplace: marks a corpse template and remembers what it belongs to.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class AS_RagdollReplace : public engine::Component {
public:
    // The root of this hierarchy when not set.
    engine::Ref<engine::GameObject> LootAtObject;

    void Start() override;
};
