// AnalyticsParameter: one named value of an analytics event or report: a text, a whole
// number, a floating-point number, or unset (written as null).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace services {

struct AnalyticsParameter {
    using Value = std::variant<std::monostate, std::string, std::int64_t, double>;

    AnalyticsParameter(std::string_view n, std::string_view v) : name(n), value(std::string(v)) {}
    AnalyticsParameter(std::string_view n, const char* v) : name(n), value(std::string(v)) {}
    AnalyticsParameter(std::string_view n, std::string v) : name(n), value(std::move(v)) {}
    AnalyticsParameter(std::string_view n, int v) : name(n), value(std::int64_t{v}) {}
    AnalyticsParameter(std::string_view n, std::int64_t v) : name(n), value(v) {}
    AnalyticsParameter(std::string_view n, double v) : name(n), value(v) {}
    // A field the reporter leaves unset.
    AnalyticsParameter(std::string_view n, std::nullptr_t) : name(n) {}

    std::string name;
    Value value;

    bool operator==(const AnalyticsParameter&) const = default;
};

}  // namespace services
