/*
 * Starts from the struct's defaults, lets each settings layer overwrite the values it names, and
 * forces the numbers into range once all layers are in.
 */
#include "services/mediation/MediationUnit.h"

#include <algorithm>

#include "services/adnetwork/UnitSettings.h"

namespace services {

MediationUnit MediationUnit::For(const engine::Config& config, std::string_view adUnit) {
    MediationUnit u;
    const UnitSettings settings("Mediation settings", "mediation", adUnit);
    settings.ForEachLayer(config, [&](const nlohmann::json& unit) {
        settings.Read(unit, "fill", u.fill);
        settings.Read(unit, "loadDelay", u.loadDelay);
        settings.Read(unit, "showFails", u.showFails);
        settings.Read(unit, "adNetwork", u.adNetwork);
        settings.Read(unit, "instanceName", u.instanceName);
        settings.Read(unit, "error", u.error);
        // null: the network does not say what the impression earned.
        if (auto it = unit.find("revenue"); it != unit.end()) {
            // Null clears the 0.002 default or an earlier layer's number; a missing key leaves it
            // alone.
            if (it->is_null())
                u.revenue.reset();
            else if (it->is_number())
                u.revenue = it->get<double>();
            else
                settings.Warn("revenue", *it, u.revenue ? nlohmann::json(*u.revenue) : nullptr);
        }
    });
    // A fill of 1.5 becomes 1, and -0.2 becomes 0.
    u.fill = std::clamp(u.fill, 0.0, 1.0);
    // With 0.0 as the first argument a NaN delay also becomes 0, because std::max returns its
    // first argument when the comparison is false.
    u.loadDelay = std::max(0.0, u.loadDelay);
    if (u.revenue && !(*u.revenue >= 0.0)) u.revenue.reset();  // negative or NaN earns nothing
    return u;
}

}  // namespace services
