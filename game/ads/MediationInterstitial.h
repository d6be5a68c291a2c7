// MediationInterstitial: the mediation network's interstitial with its fallbacks to the
// ad network: on a low-memory device, without connectivity (on a phone), and while the
// mediation SDK is absent (as in this build), the ad network's ready interstitial shows.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MediationInterstitial : public engine::Component {
public:
    // The last one created takes it.
    static inline engine::Ref<MediationInterstitial> Instance;

    void Awake() override { Instance = this; }
    bool IsInterstitialAvailable() const { return false; }
    // The orchestrator's mediation route: stores the placement first.
    void ShowInterstitial(std::string_view placement);
    // The timed ad-network-first route's second choice: placement unchanged.
    void ShowAd();

private:
    // Connectivity as the interstitial path sees it: the last check on a phone,
    // available elsewhere.
    static bool ConnectivityGate();
    void showAd(bool isAvailable);
    void ShowAdNetworkInstead();
};
