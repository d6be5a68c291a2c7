/*
 * Names an analytics type as a C string, with "Extras" as fallback.
 */
#include "game/analytics/AnalyticsType.h"

const char* AnalyticsTypeName(AnalyticsType type) {
    return type == AnalyticsType::GameData ? "GameData" : "Extras";
}
