// AS_SniperKit: the class-wide link from bullets to the scene's environment.
#pragma once

#include "engine/core/Ref.h"
#include "game/weapon/AS_Environment.h"

class AS_SniperKit {
public:
    // Set by AS_SniperManager; reads as absent once that scene is gone.
    static inline engine::Ref<AS_Environment> Environment;
};
