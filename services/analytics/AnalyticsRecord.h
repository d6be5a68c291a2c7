// AnalyticsRecord: one event as an analytics service stand-in keeps it in memory and
// writes it as one line of JSON: time, service, kind, name and the parameters in order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/analytics/AnalyticsParameter.h"

namespace services {

struct AnalyticsRecord {
    std::string time;     // UTC, ISO 8601 with milliseconds: "2026-12-24T21:30:00.125Z"
    std::string service;  // "events", "revenue" or "game"
    std::string kind;     // what the call was: "event", "user_property", "revenue", ...
    std::string name;
    std::vector<AnalyticsParameter> parameters;

    // The parameter of that name, or null.
    const AnalyticsParameter* Find(std::string_view parameter) const;

    // One JSON object without the line break. Parameters become an array of
    // {"name", "value"} objects, because their order is part of the event; a number
    // that JSON cannot hold (NaN, infinity) is written as null.
    void AppendJsonLine(std::string& out) const;

    // The current time in the format of `time`.
    static std::string Now();
};

}  // namespace services
