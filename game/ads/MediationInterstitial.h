// MediationInterstitial: the mediation network's interstitial. Only what the ad-network
// manager asks of it exists so far: it reports no interstitial and shows none.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MediationInterstitial : public engine::Component {
public:
    // The last one created takes it.
    static inline engine::Ref<MediationInterstitial> Instance;

    void Awake() override { Instance = this; }
    bool IsInterstitialAvailable() const { return false; }
    void ShowAd();
};
