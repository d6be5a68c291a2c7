// AdsManager: the ads orchestrator that gameplay and menus ask for ads by placement.
// Only the entry points the level flow uses exist so far; each writes a debug line.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AdsManager : public engine::Component {
public:
    // The live orchestrator: the last one created takes it.
    static inline engine::Ref<AdsManager> Instance;

    void Awake() override;

    // A timed interstitial request; the caller relies on nothing it does.
    void ShowVideoAdOnTimer(std::string_view placement);
};
