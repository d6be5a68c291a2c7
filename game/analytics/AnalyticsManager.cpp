#include "game/analytics/AnalyticsManager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/util/Log.h"

void AnalyticsManager::ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data) {
    if (data.empty()) return;
    engine::Log::Debug("AnalyticsManager: {} {}", AnalyticsTypeName(type), fmt::join(data, " "));
}
