// BalanceCharts: the balance table drawn as the three charts the team reads it by.
#pragma once

#include "app/tool/BalanceTable.h"
#include "app/tool/SvgChart.h"

namespace tool {

// Completion rate per level, one line per skill (both rifles together).
SvgChart CompletionChart(const BalanceTable& table);
// Mean seconds to complete a level, one line per skill (completed games only).
SvgChart TimeChart(const BalanceTable& table);
// Hits per kill for each animal, one bar per rifle (every skill together).
SvgChart HitsPerKillChart(const BalanceTable& table);

}  // namespace tool
