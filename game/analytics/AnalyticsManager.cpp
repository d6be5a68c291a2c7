/*
 * Builds nested JSON texts for the revenue analytics service and sends normalised ad events to the
 * game analytics service. Each report looks its service up at the time of the call, and without
 * one the event is logged and dropped, not queued.
 */
#include "game/analytics/AnalyticsManager.h"

#include <cctype>

#include "engine/serialization/JsonString.h"
#include "engine/util/Log.h"
#include "services/analytics/RevenueAnalytics.h"

namespace {

services::RevenueAnalytics* RevenueService(std::string_view event) {
    services::RevenueAnalytics* service = services::RevenueAnalytics::Instance();
    if (!service)
        engine::Log::Debug("AnalyticsManager: no ad-revenue analytics service; '{}' dropped",
                           event);
    return service;
}

}  // namespace

void AnalyticsManager::ReportPlacementEvent(AdType format) {
    services::RevenueAnalytics* service = RevenueService("Placements");
    if (!service) return;
    const std::string_view values[] = {NameOf(format), PlacementName};
    service->ReportEvent("Placements", GetJsonFromParams(values));
}

void AnalyticsManager::ReportCustomEvent(AnalyticsType type,
                                         std::span<const std::string_view> data) {
    // Tested before the service lookup, so an empty list leaves no "dropped" line in the log.
    if (IsNullOrEmpty(data)) return;
    services::RevenueAnalytics* service = RevenueService(NameOf(type));
    if (!service) return;
    service->ReportEvent(NameOf(type), GetJsonFromParams(data));
}

std::string AnalyticsManager::GetJsonFromParams(std::span<const std::string_view> data) {
    stringBuilder.clear();
    // Also protects the closing step below, where data.size() - 1 would wrap around to a huge
    // count for an empty list.
    if (data.empty()) return stringBuilder;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const bool last = i + 1 == data.size();
        if (!last) stringBuilder.push_back('{');
        engine::JsonString::Append(stringBuilder, data[i]);
        if (!last) stringBuilder.push_back(':');
    }
    // One brace for each level opened. For a, b, c the loop writes {"a": then {"b": then "c", and
    // two braces close it. The return hands out a copy, so the next call's clear() does not touch
    // it.
    stringBuilder.append(data.size() - 1, '}');
    return stringBuilder;
}

std::string AnalyticsManager::GameAnalyticsPlacement(std::string_view placement) {
    std::string lower(placement);
    // The cast to unsigned char is required: std::tolower is undefined for negative values, which
    // bytes above 127 have where char is signed.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto first = lower.find_first_not_of(" \t\n\r\f\v");
    // A placement of nothing but white space, or an empty one, becomes the empty text.
    if (first == std::string::npos) return {};
    const auto last = lower.find_last_not_of(" \t\n\r\f\v");
    // Only the ends are trimmed: " Main Menu " becomes "main menu", from first = 1 and last = 9, a
    // length of 9.
    return lower.substr(first, last - first + 1);
}

void AnalyticsManager::ReportGameAdEvent(services::GameplayAdAction action,
                                         services::GameplayAdType type, std::string_view sdkName,
                                         std::string_view placement) {
    services::GameplayAnalytics* service = services::GameplayAnalytics::Instance();
    if (!service) {
        engine::Log::Debug("AnalyticsManager: no game analytics service; ad event '{}' dropped",
                           services::GameplayAnalytics::ActionName(action));
        return;
    }
    service->NewAdEvent(action, type, sdkName, GameAnalyticsPlacement(placement));
}
