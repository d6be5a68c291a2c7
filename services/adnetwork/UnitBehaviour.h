// UnitBehaviour: how the simulated network answers for one ad unit id, read from the
// run's settings ("adNetwork.units.<id>", else "adNetwork.defaultUnit", else the
// built-in values below).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Config;
}

namespace services {

struct UnitBehaviour {
    double fill = 1.0;               // chance that a load brings an ad, 0..1
    double loadDelay = 0.5;          // seconds of real time until the load answers
    bool emptyAnswer = false;        // the load answers with neither an ad nor an error
    bool showFails = false;          // a show answers "failed to show"
    std::int64_t paidMicros = 1500;  // what one impression earns
    std::string currency = "USD";
    std::string error = "No fill.";  // the load error's text when there is no fill

    // Unknown or mistyped values keep their defaults, with one warning line each.
    static UnitBehaviour For(const engine::Config& config, std::string_view unitId);
};

}  // namespace services
