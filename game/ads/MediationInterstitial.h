// MediationInterstitial: the mediation network's interstitial with its fallbacks to the
// ad network (on a low-memory device, without connectivity on a phone, when none is
// ready or it fails to show), and the handler of the mediation network's impressions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/mediation/MediationTypes.h"

class MediationInterstitial : public engine::Component {
public:
    // The last one created takes it.
    static inline engine::Ref<MediationInterstitial> Instance;
    static inline std::string INTERSTITIAL_INSTANCE_ID = "0";

    void Awake() override { Instance = this; }
    void Start() override;

    void SetInterstitialEvents();
    bool IsInterstitialAvailable() const;
    // The orchestrator's mediation route: stores the placement first. These three say
    // whether an interstitial of either network was asked to show.
    bool ShowInterstitial(std::string_view placement);
    // The timed ad-network-first route's second choice: placement unchanged.
    bool ShowAd();
    bool showAd(bool isAvailable);
    void showAdWithPing(bool isAvailable);
    void LoadInterstitialButtonClicked();
    void LoadDemandOnlyInterstitial();
    void ShowDemandOnlyInterstitial();
    void ResetAppOpen();
    bool eventsSet() const { return eventsSet_; }

    void InterstitialAdReadyEvent(const services::MediationAdInfo& info);
    void InterstitialAdLoadFailedEvent(const services::MediationError& error);
    void InterstitialAdShowSucceededEvent(const services::MediationAdInfo& info);
    void InterstitialAdShowFailedEvent(const services::MediationError& error,
                                       const services::MediationAdInfo& info);
    void InterstitialAdClickedEvent(const services::MediationAdInfo& info);
    void InterstitialAdOpenedEvent(const services::MediationAdInfo& info);
    void InterstitialAdClosedEvent(const services::MediationAdInfo& info);
    // Every impression of the mediation network, whatever its format; null: no data.
    void ImpressionSuccessEvent(const services::MediationAdInfo* impression);

    // A full-screen ad opened: app-open ads stay blocked, and every unblock still pending
    // from an earlier ad is called off, or it would lift the block while this one shows.
    static void HoldAppOpenBlock();
    // Connectivity as the interstitial path sees it: the last check on a phone,
    // available elsewhere.
    static bool ConnectivityGate();

private:
    static bool SdkPresent();
    bool ShowAdNetworkInstead();

    int32_t AdCount = 0;
    bool eventsSet_ = false;
};
