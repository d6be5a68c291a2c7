// AnalyticsManager: turns game data into the JSON texts of the ad-revenue analytics
// service and sends them. Static, main thread only (one shared text builder).
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "game/analytics/AdType.h"
#include "game/analytics/AnalyticsType.h"
#include "services/analytics/GameplayAnalytics.h"

class AnalyticsManager {
public:
    AnalyticsManager() = delete;

    // The value of every placement event.
    static constexpr std::string_view PlacementName = "none";

    // Event "Placements" with {"<format>":"none"}.
    static void ReportPlacementEvent(AdType format);
    // Event named after `type` with GetJsonFromParams(data); nothing when data is empty
    // (an absent list is the empty span).
    static void ReportCustomEvent(AnalyticsType type, std::span<const std::string_view> data);
    static void ReportCustomEvent(AnalyticsType type,
                                  std::initializer_list<std::string_view> data) {
        ReportCustomEvent(type, std::span<const std::string_view>(data.begin(), data.size()));
    }

    // Each value but the last opens one level: {"a":{"b":"c"}} for a, b, c; one value
    // gives "a". Values are escaped as JSON strings, so a quote or backslash in one
    // still gives valid JSON. No values give an empty text.
    static std::string GetJsonFromParams(std::span<const std::string_view> data);
    static std::string GetJsonFromParams(std::initializer_list<std::string_view> data) {
        return GetJsonFromParams(std::span<const std::string_view>(data.begin(), data.size()));
    }
    static bool IsNullOrEmpty(std::span<const std::string_view> value) { return value.empty(); }

    // Game analytics ad events carry the placement lower-cased and trimmed of white
    // space at both ends (the event analytics names carry it unchanged).
    static std::string GameAnalyticsPlacement(std::string_view placement);
    // Sends a game analytics ad event with the placement normalised as above.
    static void ReportGameAdEvent(services::GameplayAdAction action, services::GameplayAdType type,
                                  std::string_view sdkName, std::string_view placement);

private:
    static inline std::string stringBuilder;
};
