#include "services/adnetwork/UnitBehaviour.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/util/Config.h"
#include "engine/util/Log.h"

namespace services {
namespace {

template <class T>
void Read(const nlohmann::json& unit, const char* key, T& into, std::string_view unitId) {
    auto it = unit.find(key);
    if (it == unit.end()) return;
    try {
        into = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        engine::Log::Warn(
            "Ad network settings: \"{}\" of unit \"{}\" has the wrong type ({}); keeping {}", key,
            unitId, it->dump(), nlohmann::json(into).dump());
    }
}

void Apply(const nlohmann::json* unit, UnitBehaviour& b, std::string_view unitId) {
    if (!unit || !unit->is_object()) return;
    Read(*unit, "fill", b.fill, unitId);
    Read(*unit, "loadDelay", b.loadDelay, unitId);
    Read(*unit, "emptyAnswer", b.emptyAnswer, unitId);
    Read(*unit, "showFails", b.showFails, unitId);
    Read(*unit, "paidMicros", b.paidMicros, unitId);
    Read(*unit, "currency", b.currency, unitId);
    Read(*unit, "error", b.error, unitId);
}

}  // namespace

UnitBehaviour UnitBehaviour::For(const engine::Config& config, std::string_view unitId) {
    UnitBehaviour b;
    Apply(config.Find("adNetwork.defaultUnit"), b, unitId);
    // Unit ids are looked up as whole keys: they may contain dots or slashes.
    if (const nlohmann::json* units = config.Find("adNetwork.units"); units && units->is_object()) {
        auto it = units->find(std::string(unitId));
        if (it != units->end()) Apply(&*it, b, unitId);
    }
    b.fill = std::clamp(b.fill, 0.0, 1.0);
    b.loadDelay = std::max(0.0, b.loadDelay);
    return b;
}

}  // namespace services
