// AnalyticsManager: the game's facade for custom analytics events. Until the
// analytics services exist each report is only written as a debug line.
#pragma once

#include <string>
#include <vector>

#include "game/analytics/AnalyticsType.h"

class AnalyticsManager {
public:
    // Fire and forget; an empty list sends nothing.
    static void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data);
};
