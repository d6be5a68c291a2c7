// UnitSettings: reading how a simulated ad SDK answers for one ad unit from the run's
// settings. "<sdk>.defaultUnit" applies first, then "<sdk>.units" looked up by the unit
// as a whole key (unit ids may contain dots or slashes), then "<sdk>.allUnits", which
// overrides every unit at once (e.g. {"fill": 0}: no ads at all); a mistyped value keeps
// what it had, with one warning line naming the SDK's settings, the key and the unit.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/util/Config.h"
#include "engine/util/Log.h"

namespace services {

class UnitSettings {
public:
    // `label` names the settings in warnings ("Ad network settings"); `prefix` is their
    // key ("adNetwork").
    UnitSettings(std::string_view label, std::string_view prefix, std::string_view unit)
        : label_(label), prefix_(prefix), unit_(unit) {}

    // Calls `apply(object)` for the default unit's object, the unit's own, then allUnits.
    template <class Apply>
    void ForEachLayer(const engine::Config& config, Apply&& apply) const {
        if (const nlohmann::json* d = config.Find(Key(".defaultUnit")); d && d->is_object())
            apply(*d);
        if (const nlohmann::json* units = config.Find(Key(".units")); units && units->is_object()) {
            auto it = units->find(std::string(unit_));
            if (it != units->end() && it->is_object()) apply(*it);
        }
        if (const nlohmann::json* all = config.Find(Key(".allUnits")); all && all->is_object())
            apply(*all);
    }

    // Reads `key` of `object` into `into` when it is there and of the right type.
    template <class T>
    void Read(const nlohmann::json& object, const char* key, T& into) const {
        auto it = object.find(key);
        if (it == object.end()) return;
        try {
            into = it->get<T>();
        } catch (const nlohmann::json::exception&) {
            Warn(key, *it, nlohmann::json(into));
        }
    }

    void Warn(const char* key, const nlohmann::json& value, const nlohmann::json& kept) const {
        engine::Log::Warn("{}: \"{}\" of unit \"{}\" has the wrong type ({}); keeping {}", label_,
                          key, unit_, value.dump(), kept.dump());
    }

private:
    // Built by appending rather than with operator+: GCC 12 sees a false out-of-bounds
    // copy in the inlined temporary and -Werror stops a one-file-at-a-time build.
    std::string Key(std::string_view suffix) const {
        std::string key;
        key.reserve(prefix_.size() + suffix.size());
        key.append(prefix_).append(suffix);
        return key;
    }

    std::string_view label_;
    std::string_view prefix_;
    std::string_view unit_;
};

}  // namespace services
