// AdDebugKey: F9 forces a test interstitial of the ad network, whatever the ad timer
// says: shown at once when one is loaded, else as soon as the waterfall brings one.
#pragma once

#include "engine/core/Component.h"

namespace content {

class AdDebugKey : public engine::Component {
public:
    static constexpr const char* kKey = "f9";
    // Seconds of real time a forced request waits for an ad before giving up.
    float patience = 15.0f;

    void Update() override;

private:
    double waitingSince_ = -1.0;
};

}  // namespace content
