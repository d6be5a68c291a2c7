// MediationInitialization: start-up of the mediation network. Only the start the
// ad-network manager calls exists so far; it writes a debug line.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MediationInitialization : public engine::Component {
public:
    // The last one created takes it.
    static inline engine::Ref<MediationInitialization> Instance;

    void Awake() override { Instance = this; }
    void InitializeMedaition();
};
