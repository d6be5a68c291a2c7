#include "services/adnetwork/UnitBehaviour.h"

#include <algorithm>

#include "services/adnetwork/UnitSettings.h"

namespace services {

UnitBehaviour UnitBehaviour::For(const engine::Config& config, std::string_view unitId) {
    UnitBehaviour b;
    const UnitSettings settings("Ad network settings", "adNetwork", unitId);
    settings.ForEachLayer(config, [&](const nlohmann::json& unit) {
        settings.Read(unit, "fill", b.fill);
        settings.Read(unit, "loadDelay", b.loadDelay);
        settings.Read(unit, "emptyAnswer", b.emptyAnswer);
        settings.Read(unit, "showFails", b.showFails);
        settings.Read(unit, "paidMicros", b.paidMicros);
        settings.Read(unit, "currency", b.currency);
        settings.Read(unit, "error", b.error);
    });
    // Clamped after all layers are read, so the final value counts: a fill of 1.7 becomes 1.0 and
    // a loadDelay of -2 becomes 0.
    b.fill = std::clamp(b.fill, 0.0, 1.0);
    b.loadDelay = std::max(0.0, b.loadDelay);
    return b;
}

}  // namespace services
