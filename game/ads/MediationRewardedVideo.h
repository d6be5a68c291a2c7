// MediationRewardedVideo: the mediation network's rewarded video, with the ad network's
// one shown when the mediation network has none ready (always, while its SDK is absent
// from this build).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MediationRewardedVideo : public engine::Component {
public:
    // The last one created takes it.
    static inline engine::Ref<MediationRewardedVideo> Instance;

    void Awake() override { Instance = this; }
    void ShowRewardedVideoButtonClicked();
};
