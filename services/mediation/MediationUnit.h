// MediationUnit: how the simulated mediation network answers for one ad unit
// ("interstitial", "rewarded_video", "banner"), read from the run's settings
// ("mediation.units.<unit>", else "mediation.defaultUnit", else the values below).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Config;
}

namespace services {

struct MediationUnit {
    double fill = 1.0;       // chance that a load brings an ad, 0..1
    double loadDelay = 0.5;  // seconds of real time until the load answers
    bool showFails = false;  // a show answers "failed to show"
    // US dollars one impression earns; null in the settings: the network does not say.
    std::optional<double> revenue = 0.002;
    std::string adNetwork = "test network";  // the network behind the served ad
    std::string instanceName = "Default";
    std::string error = "No fill.";  // the load error's text when there is no fill

    // Unknown or mistyped values keep their defaults, with one warning line each.
    static MediationUnit For(const engine::Config& config, std::string_view adUnit);
};

}  // namespace services
