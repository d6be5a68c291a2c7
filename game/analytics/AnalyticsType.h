// AnalyticsType: what an ad-revenue analytics event carries; its value name is the
// event's name.
#pragma once

#include <string_view>

enum class AnalyticsType { Extras = 0, GameData = 1 };

// "Extras", "GameData".
constexpr std::string_view NameOf(AnalyticsType type) {
    return type == AnalyticsType::Extras ? "Extras" : "GameData";
}
