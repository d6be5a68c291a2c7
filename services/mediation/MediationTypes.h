// MediationTypes: the small values the mediation stand-in hands across its calls:
// errors, what it knows of a served ad (also the impression data), rewarded
// placements, banner sizes and positions, and the demand-only results.
#pragma once

#include <optional>
#include <string>

namespace services {

struct MediationError {
    int code = 0;
    std::string description;
};

// One served ad, as the mediation network reports it with its callbacks and impressions.
// adUnit is "interstitial", "rewarded_video" or "banner"; revenue is in US dollars and
// absent when the network behind the ad did not say.
struct MediationAdInfo {
    std::string adUnit;
    std::string adNetwork;
    std::string instanceName;
    std::optional<double> revenue;
};

// The rewarded placement a reward or click belongs to.
struct MediationPlacement {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
};

// The network's own banner position codes.
enum class MediationBannerPosition { Top = 1, Bottom = 2 };

struct MediationBannerSize {
    int width = 320;
    int height = 50;
    // Adaptive: the banner spans the screen's width at the standard height.
    bool adaptive = false;

    static MediationBannerSize Standard() { return {}; }
    void SetAdaptive(bool on) { adaptive = on; }
};

// What happened to a demand-only ad of one instance id.
struct MediationDemandOnlyResult {
    enum class Kind { Loaded, LoadFailed, Opened, ShowFailed, Rewarded, Closed };
    Kind kind = Kind::Loaded;
    bool rewarded = false;  // a rewarded video rather than an interstitial
    std::string instanceId;
    MediationError error;  // LoadFailed and ShowFailed only
};

}  // namespace services
