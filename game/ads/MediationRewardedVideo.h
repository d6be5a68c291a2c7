// MediationRewardedVideo: the mediation network's rewarded video (loaded by the SDK on
// its own), the ad network's one when it has none or it fails to show, and the SDK's
// reward turned into the game's reward event.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/mediation/MediationTypes.h"

class MediationRewardedVideo : public engine::Component {
public:
    // The last one created takes it.
    static inline engine::Ref<MediationRewardedVideo> Instance;
    static inline std::string REWARDED_INSTANCE_ID = "0";

    void Awake() override { Instance = this; }
    void Start() override;

    bool IsRewardedAvailable() const;
    void ShowRewardedVideo();
    void ShowRewardedVideoButtonClicked();
    void LoadDemandOnlyRewardedVideo();
    void ShowDemandOnlyRewardedVideo();
    void ResetAppOpen();
    bool subscribed() const { return subscribed_; }

    void RewardedVideoAvailabilityChangedEvent(const services::MediationAdInfo& info);
    void RewardedVideoAdUnAvailableEvent();
    void RewardedVideoAdOpenedEvent(const services::MediationAdInfo& info);
    void RewardedVideoAdRewardedEvent(const services::MediationPlacement& placement,
                                      const services::MediationAdInfo& info);
    void RewardedVideoAdClosedEvent(const services::MediationAdInfo& info);
    void RewardedVideoAdEndedEvent(const services::MediationAdInfo& info);
    void RewardedVideoAdShowFailedEvent(const services::MediationError& error,
                                        const services::MediationAdInfo& info);
    void RewardedVideoAdClickedEvent(const services::MediationPlacement& placement,
                                     const services::MediationAdInfo& info);

private:
    bool subscribed_ = false;
};
