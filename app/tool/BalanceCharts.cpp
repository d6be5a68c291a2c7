/*
 * Turns a balance table into chart data. The completion and time charts share one weighted average
 * over levels and skills and differ in the figure and weight they take from a row. The hits chart
 * works from the animal rows instead, summing before it divides. A combination without data
 * becomes kNoValue, so a series keeps one value per category, in category order.
 */
#include "app/tool/BalanceCharts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tool {
namespace {

std::vector<int> Levels(const BalanceTable& t) {
    std::vector<int> levels;
    for (const BalanceRow& r : t.rows)
        if (std::find(levels.begin(), levels.end(), r.level) == levels.end())
            levels.push_back(r.level);
    std::sort(levels.begin(), levels.end());
    return levels;
}

// Skills stay in the order the rows first name them, unlike the levels, which are sorted.
std::vector<std::string> Skills(const BalanceTable& t) {
    std::vector<std::string> skills;
    for (const BalanceRow& r : t.rows)
        if (std::find(skills.begin(), skills.end(), r.skill) == skills.end())
            skills.push_back(r.skill);
    return skills;
}

// One line per skill over the levels; `value` picks the row's figure and its weight
// (the games it stands for), so the rifles' rows average fairly.
template <class F>
SvgChart PerLevel(const BalanceTable& t, F value) {
    SvgChart chart;
    chart.kind = SvgChart::Kind::Lines;
    const std::vector<int> levels = Levels(t);
    for (int level : levels) chart.categories.push_back("level " + std::to_string(level));
    for (const std::string& skill : Skills(t)) {
        SvgChart::Series series{skill, {}};
        for (int level : levels) {
            // Weighted mean: rows of 0.5 over 10 games and 0.8 over 30 give (5 + 24) / 40 = 0.725,
            // where a plain mean would give 0.65. A row without a finite figure or a positive
            // weight counts in neither sum.
            double sum = 0.0, weight = 0.0;
            for (const BalanceRow& r : t.rows) {
                if (r.level != level || r.skill != skill) continue;
                const auto [v, w] = value(r);
                if (!std::isfinite(v) || w <= 0.0) continue;
                sum += v * w;
                weight += w;
            }
            series.values.push_back(weight > 0.0 ? sum / weight : kNoValue);
        }
        chart.series.push_back(std::move(series));
    }
    return chart;
}

}  // namespace

SvgChart CompletionChart(const BalanceTable& table) {
    SvgChart chart = PerLevel(table, [](const BalanceRow& r) {
        return std::pair{r.completionRate, static_cast<double>(r.games)};
    });
    chart.title = "Levels completed";
    chart.yLabel = "share of games";
    chart.percent = true;
    return chart;
}

SvgChart TimeChart(const BalanceTable& table) {
    SvgChart chart = PerLevel(table, [](const BalanceRow& r) {
        // The weight is the number of times measured, not the games played, so a row with none has
        // weight 0 and PerLevel skips it.
        return std::pair{r.timeToComplete.n > 0 ? r.timeToComplete.mean : kNoValue,
                         static_cast<double>(r.timeToComplete.n)};
    });
    chart.title = "Time to complete a level";
    chart.yLabel = "seconds";
    return chart;
}

SvgChart HitsPerKillChart(const BalanceTable& table) {
    SvgChart chart;
    chart.title = "Hits per kill";
    chart.yLabel = "hits";
    std::vector<int> rifles;
    for (const AnimalRow& a : table.animals) {
        if (std::find(chart.categories.begin(), chart.categories.end(), a.kind) ==
            chart.categories.end())
            chart.categories.push_back(a.kind);
        if (std::find(rifles.begin(), rifles.end(), a.rifle) == rifles.end())
            rifles.push_back(a.rifle);
    }
    std::sort(rifles.begin(), rifles.end());
    for (int rifle : rifles) {
        SvgChart::Series series{"rifle " + std::to_string(rifle), {}};
        for (const std::string& kind : chart.categories) {
            // Totals are divided, not ratios averaged: 6 hits for 2 kills and 2 hits for 2 kills
            // give 8 / 4 = 2. Without a kill there is no ratio, whatever the hits.
            int hits = 0, kills = 0;
            for (const AnimalRow& a : table.animals)
                if (a.kind == kind && a.rifle == rifle) {
                    hits += a.hits;
                    kills += a.kills;
                }
            series.values.push_back(kills > 0 ? static_cast<double>(hits) / kills : kNoValue);
        }
        chart.series.push_back(std::move(series));
    }
    return chart;
}

}  // namespace tool
