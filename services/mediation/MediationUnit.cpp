#include "services/mediation/MediationUnit.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/util/Config.h"
#include "engine/util/Log.h"

namespace services {
namespace {

void Warn(const char* key, std::string_view adUnit, const nlohmann::json& value) {
    engine::Log::Warn("Mediation settings: \"{}\" of unit \"{}\" has the wrong type ({}); keeping "
                      "the default",
                      key, adUnit, value.dump());
}

template <class T>
void Read(const nlohmann::json& unit, const char* key, T& into, std::string_view adUnit) {
    auto it = unit.find(key);
    if (it == unit.end()) return;
    try {
        into = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        Warn(key, adUnit, *it);
    }
}

void Apply(const nlohmann::json* unit, MediationUnit& u, std::string_view adUnit) {
    if (!unit || !unit->is_object()) return;
    Read(*unit, "fill", u.fill, adUnit);
    Read(*unit, "loadDelay", u.loadDelay, adUnit);
    Read(*unit, "showFails", u.showFails, adUnit);
    Read(*unit, "adNetwork", u.adNetwork, adUnit);
    Read(*unit, "instanceName", u.instanceName, adUnit);
    Read(*unit, "error", u.error, adUnit);
    if (auto it = unit->find("revenue"); it != unit->end()) {
        if (it->is_null())
            u.revenue.reset();
        else if (it->is_number())
            u.revenue = it->get<double>();
        else
            Warn("revenue", adUnit, *it);
    }
}

}  // namespace

MediationUnit MediationUnit::For(const engine::Config& config, std::string_view adUnit) {
    MediationUnit u;
    Apply(config.Find("mediation.defaultUnit"), u, adUnit);
    if (const nlohmann::json* units = config.Find("mediation.units"); units && units->is_object()) {
        auto it = units->find(std::string(adUnit));
        if (it != units->end()) Apply(&*it, u, adUnit);
    }
    u.fill = std::clamp(u.fill, 0.0, 1.0);
    u.loadDelay = std::max(0.0, u.loadDelay);
    if (u.revenue && !(*u.revenue >= 0.0)) u.revenue.reset();  // negative or NaN earns nothing
    return u;
}

}  // namespace services
