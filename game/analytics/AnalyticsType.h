// AnalyticsType: the kind of a custom analytics event; its value name is sent as
// the event's name.
#pragma once

enum class AnalyticsType { Extras = 0, GameData = 1 };

// "Extras" or "GameData".
const char* AnalyticsTypeName(AnalyticsType type);
