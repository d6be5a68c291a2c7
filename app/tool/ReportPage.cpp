/*
 * Builds one HTML page from the analytics journals, the hunter's records and, when given, a
 * balance table, and writes it to a file. WriteReport checks the folder and loads the balance
 * table first, and returns 1 on a failure before the page is built. ReportPage then reads the
 * journals once and hands the same list to the funnel, ads and totals sections, so these count the
 * same records. Each section function returns finished HTML, mostly a chart with a Table of the
 * same figures. Table escapes its own cells, so sections give it plain text.
 */
#include "app/tool/ReportPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "app/OptionChecks.h"
#include "app/tool/AnalyticsJournal.h"
#include "app/tool/BalanceCharts.h"
#include "app/tool/SvgChart.h"
#include "app/tool/ToolCommands.h"
#include "engine/base/TextEscape.h"
#include "engine/serialization/AtomicFile.h"
#include "game/core/HunterRecords.h"

namespace tool {
namespace {

// 16 MiB, the limit handed to ReadText for the balance file.
constexpr std::size_t kMaxBalanceBytes = 16u << 20;

// Checks the type first because get throws on a value that is not a string; journal fields that
// are absent or of another type end up as the fallback.
std::string Text(const nlohmann::json& v, const char* fallback) {
    return v.is_string() ? v.get<std::string>() : std::string(fallback);
}

// Rounds to the given number of decimals: 2.346 with 2 gives "2.35".
std::string Fixed(double v, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Takes a share from 0 to 1 and shows whole percents: 0.666 gives "67%".
std::string Percent(double share) {
    return Fixed(share * 100.0, 0) + "%";
}

// "2027-01-04T09:59:20.008Z" -> seconds since 1970, or NaN.
double SecondsOf(const nlohmann::json& time) {
    if (!time.is_string()) return kNoValue;
    std::tm tm{};
    const std::string s = time.get<std::string>();
    // Six fields must be read or the time counts as unknown. Reading stops after the whole
    // seconds, so a fraction such as ".008Z" is dropped.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                    &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6)
        return kNoValue;
    // tm counts years from 1900 and months from 0, so 2027-01 becomes year 127 and month 0.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // timegm reads the fields as UTC; mktime would shift them by the local time zone.
    return static_cast<double>(timegm(&tm));
}

// The label shows only as much as the bucket width needs: seconds for 10 s steps, hours and
// minutes from a minute up, month and day from a day up. Times are in UTC, like those SecondsOf
// returns.
std::string ClockText(double seconds, double bucket) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf,
                  bucket >= 86400 ? "%m-%d"
                  : bucket >= 60  ? "%H:%M"
                                  : "%H:%M:%S",
                  &tm);
    return buf;
}

// A table of plain text cells. Heads and cells are escaped in Html, so escaping them earlier would
// show the escapes to the reader. The id goes in as it is and must be fit for an attribute; the
// sections pass literals. They also fill the struct by position, so the order of the fields
// matters.
struct Table {
    std::string id;
    std::vector<std::string> head;
    std::vector<std::vector<std::string>> rows;
    std::string Html() const {
        std::string s = "<table id=\"" + id + "\"><thead><tr>";
        for (const std::string& h : head) s += "<th>" + XmlEscaped(h) + "</th>";
        s += "</tr></thead><tbody>\n";
        for (const auto& row : rows) {
            s += "<tr>";
            for (const std::string& c : row) s += "<td>" + XmlEscaped(c) + "</td>";
            s += "</tr>\n";
        }
        return s + "</tbody></table>\n";
    }
};

// Puts the chart and its table in one flex box, side by side where the window is wide enough.
std::string Figure(const SvgChart& chart, const Table& table) {
    return "<div class=\"figure\">" + chart.Render() + table.Html() + "</div>\n";
}

// --- The level funnel ------------------------------------------------------------------

// From the "GameData" events: {"LVL3":"start"}, {"LVL3":"failed"}, and the complete step,
// which names the level after the one completed ({"LVL4":"complete"} for level 3).
std::string FunnelSection(const std::vector<AnalyticsJournal>& journals) {
    // A level gets an entry, with all three counts at 0, when an event first names it. The map
    // keeps levels in rising order for the chart and the table.
    std::map<int, std::array<long, 3>> levels;  // starts, completes, fails
    for (const AnalyticsJournal& j : journals)
        for (const auto& r : j.records) {
            if (r["name"] != "GameData") continue;
            // The parameter holds JSON as text inside the record, so it needs a parse of its own.
            // Text that does not parse gives a discarded value and is skipped below.
            const auto json =
                nlohmann::json::parse(Text(ParameterOf(r, "json"), ""), nullptr, false);
            // A level event has exactly one key, the level, with the step as its value; other
            // shapes are not counted.
            if (!json.is_object() || json.size() != 1) continue;
            const std::string key = json.begin().key();
            const std::string what = Text(json.begin().value(), "");
            int level = -1;
            // Bounds the level, so one stray huge number cannot add a category to the chart.
            if (std::sscanf(key.c_str(), "LVL%d", &level) != 1 || level < 0 || level > 1000)
                continue;
            if (what == "start") ++levels[level][0];
            // Moves the completion back to the level that was played: "LVL4" counts for level 3.
            // Level 0 has none before it, so a completion naming it is dropped.
            if (what == "complete" && level >= 1) ++levels[level - 1][1];
            if (what == "failed") ++levels[level][2];
        }
    SvgChart chart;
    chart.title = "Level funnel";
    chart.yLabel = "visits";
    Table table{
        "funnel-table", {"level", "starts", "completes", "fails", "completed of started"}, {}};
    SvgChart::Series starts{"starts", {}}, completes{"completes", {}}, fails{"fails", {}};
    // One loop fills the categories, the three series and the table, which keeps their entries in
    // step.
    for (const auto& [level, n] : levels) {
        chart.categories.push_back("level " + std::to_string(level));
        starts.values.push_back(n[0]);
        completes.values.push_back(n[1]);
        fails.values.push_back(n[2]);
        // A level with no start shows a dash in place of a division by zero; 3 completions of 4
        // starts show 75%.
        table.rows.push_back({std::to_string(level), std::to_string(n[0]), std::to_string(n[1]),
                              std::to_string(n[2]),
                              n[0] > 0 ? Percent(static_cast<double>(n[1]) / n[0]) : "-"});
    }
    chart.series = {starts, completes, fails};
    return "<section id=\"funnel\"><h2>Level funnel</h2>\n"
           "<p>Starts, completions and failures of each level, from the game's level "
           "events.</p>\n" +
           Figure(chart, table) + "</section>\n";
}

// --- Ads -------------------------------------------------------------------------------

struct Paid {
    // Stays kNoValue when the record's time cannot be read. Such an impression has no place on the
    // time axis and is left out of the charts, but the table still counts it.
    double at = kNoValue;
    std::string type, network, currency;
    double amount = 0.0;
};

// Collects the revenue records of all journals, picks a time step that suits their span, fills one
// chart series per ad type and one per network, and then sums the table on its own.
std::string AdsSection(const std::vector<AnalyticsJournal>& journals) {
    std::vector<Paid> paid;
    for (const AnalyticsJournal& j : journals)
        for (const auto& r : j.records) {
            if (Text(r.value("kind", nlohmann::json()), "") != "revenue") continue;
            Paid p;
            p.at = SecondsOf(r.value("time", nlohmann::json()));
            p.type = Text(ParameterOf(r, "ad_type"), "unset");
            p.network = Text(ParameterOf(r, "ad_network"), "unknown");
            p.currency = Text(ParameterOf(r, "currency"), "unknown");
            const auto& amount = ParameterOf(r, "amount");
            // An amount that is not a number adds no revenue, but the impression still counts.
            p.amount = amount.is_number() ? amount.get<double>() : 0.0;
            paid.push_back(std::move(p));
        }
    // Buckets a reader can count: the smallest step that keeps the run in 24 or fewer.
    double first = std::numeric_limits<double>::infinity(), last = -first;
    for (const Paid& p : paid)
        if (std::isfinite(p.at)) {
            first = std::min(first, p.at);
            last = std::max(last, p.at);
        }
    double bucket = 10.0;
    // Steps are tried from small to large. Times 1005 to 2005 span 1000 s: 10 s steps would make
    // 100, 60 s steps make 16.7, so 60 is taken. If none is wide enough, the last one, a week,
    // stays.
    if (std::isfinite(first))
        for (double step : {10.0, 60.0, 300.0, 900.0, 3600.0, 21600.0, 86400.0, 604800.0}) {
            bucket = step;
            if ((last - first) / step < 24.0) break;
        }
    // Starts on a whole multiple of the step, so labels fall on round times: first = 1005 with 60
    // s steps gives 960.
    const double origin = std::isfinite(first) ? std::floor(first / bucket) * bucket : 0.0;
    // Counts the bucket that holds the last time too: (2005 - 960) / 60 is 17.4, cut to 17, plus 1
    // makes 18. The largest index used below is then 17.
    const int buckets = std::isfinite(first) ? static_cast<int>((last - origin) / bucket) + 1 : 0;

    // Sets give each name once and in sorted order, so the order of the series does not depend on
    // the order of the records.
    std::set<std::string> types, networks;
    for (const Paid& p : paid) {
        types.insert(p.type);
        networks.insert(p.network);
    }
    SvgChart impressions, revenue;
    impressions.title = "Ad impressions by ad type";
    impressions.yLabel = "impressions";
    revenue.title = "Ad revenue by network";
    revenue.yLabel = "revenue";
    // Both charts share one time axis, so the second copies the label just made for the first.
    for (int b = 0; b < buckets; ++b) {
        impressions.categories.push_back(ClockText(origin + b * bucket, bucket));
        revenue.categories.push_back(impressions.categories.back());
    }
    // Every series starts with a zero for each bucket, so a quiet stretch shows as 0 and all
    // series have as many values as there are categories.
    for (const std::string& type : types) {
        SvgChart::Series s{type, std::vector<double>(buckets, 0.0)};
        for (const Paid& p : paid)
            if (p.type == type && std::isfinite(p.at))
                s.values[static_cast<int>((p.at - origin) / bucket)] += 1.0;
        impressions.series.push_back(std::move(s));
    }
    for (const std::string& network : networks) {
        SvgChart::Series s{network, std::vector<double>(buckets, 0.0)};
        for (const Paid& p : paid)
            if (p.network == network && std::isfinite(p.at))
                s.values[static_cast<int>((p.at - origin) / bucket)] += p.amount;
        revenue.series.push_back(std::move(s));
    }
    // The currency is part of the key, so the table never adds up amounts in different currencies.
    std::map<std::tuple<std::string, std::string, std::string>, std::pair<long, double>> sums;
    for (const Paid& p : paid) {
        // The names refer to the pair inside the map, so changing them changes the sums; a new key
        // starts at 0 and 0.
        auto& [count, total] = sums[{p.type, p.network, p.currency}];
        ++count;
        total += p.amount;
    }
    Table table{"ads-table", {"ad type", "network", "impressions", "revenue", "currency"}, {}};
    for (const auto& [key, sum] : sums)
        table.rows.push_back({std::get<0>(key), std::get<1>(key), std::to_string(sum.first),
                              Fixed(sum.second, 6), std::get<2>(key)});
    return "<section id=\"ads\"><h2>Ad impressions and revenue</h2>\n<p>Every paid impression "
           "the ad layer reported, in steps of " +
           std::to_string(static_cast<long>(bucket)) + " s (times in UTC).</p>\n" +
           Figure(impressions, table) + "<div class=\"figure\">" + revenue.Render() +
           "</div>\n</section>\n";
}

// --- Records ---------------------------------------------------------------------------

std::string RecordsSection(const std::filesystem::path& dataFolder) {
    HunterRecords records;
    std::string why;
    const RecordsRead read = ReadHunterRecords(dataFolder, records, why);
    std::string s = "<section id=\"records\"><h2>The hunter's records</h2>\n";
    // Only this section gives way to a warning; the rest of the page is still built.
    if (read == RecordsRead::Failed)
        return s + "<p class=\"warning\">The records file could not be read: " + XmlEscaped(why) +
               "</p></section>\n";
    // A missing file is no error: the records stay as constructed, and the chart and table below
    // are drawn from them.
    if (read == RecordsRead::Missing) s += "<p>No records file yet: a new hunter.</p>\n";
    SvgChart chart;
    chart.title = "Kills per animal";
    chart.yLabel = "kills";
    SvgChart::Series kills{"kills", {}};
    Table table{"records-table", {"record", "value"}, {}};
    for (const std::string& line : records.Describe()) {
        // Splits at the first colon, so a value may hold further colons. A line without one has no
        // value to show and is left out.
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        table.rows.push_back({line.substr(0, colon), line.substr(colon + 1)});
    }
    // The chart takes its numbers from the records themselves, not from the described lines, so
    // the wording of Describe does not affect it.
    for (const HunterRecords::KindKills& k : records.Kills) {
        chart.categories.push_back(k.Kind);
        kills.values.push_back(k.Kills);
    }
    chart.series = {kills};
    return s + Figure(chart, table) + "</section>\n";
}

// --- Balance ---------------------------------------------------------------------------

std::string Spreads(const Spread& s, int decimals) {
    // A dash shows that no game had a value; the mean in an empty Spread is 0 and would read as a
    // measured one.
    if (s.n == 0) return "-";
    return Fixed(s.mean, decimals) + " \u00b1 " + Fixed(s.sd, decimals);
}

// The cells of a row must follow the order of the heads, since only their position links them.
// Head shots show the mean alone, as a percentage, where the other spreads also give their
// deviation.
std::string BalanceSection(const BalanceTable& t) {
    Table table{"balance-table",
                {"level", "rifle", "skill", "games", "completed", "failed by attack",
                 "time to complete (s)", "shots", "hits", "hits per kill", "head shots", "score"},
                {}};
    for (const BalanceRow& r : t.rows)
        table.rows.push_back(
            {std::to_string(r.level), std::to_string(r.rifle), r.skill, std::to_string(r.games),
             Percent(r.completionRate), Percent(r.attackFailRate), Spreads(r.timeToComplete, 0),
             Spreads(r.shots, 1), Spreads(r.hits, 1), Spreads(r.hitsPerKill, 2),
             r.headShotShare.n ? Percent(r.headShotShare.mean) : "-", Spreads(r.score, 0)});
    return "<section id=\"balance\"><h2>Balance: the marksman at each skill</h2>\n"
           "<div class=\"figure\">" +
           CompletionChart(t).Render() + TimeChart(t).Render() + HitsPerKillChart(t).Render() +
           "</div>\n" + table.Html() + "</section>\n";
}

// --- Totals: the same counts `analytics summary` prints ---------------------------------

std::string TotalsSection(const std::vector<AnalyticsJournal>& journals) {
    // Every journal gets a row, including one that is not present, which shows 0 events.
    Table events{"totals-events", {"service", "events", "unreadable lines"}, {}};
    // Uses the same key and the same fallback names as AdsSection; they must stay alike for the
    // revenue in the two tables to agree.
    std::map<std::tuple<std::string, std::string, std::string>, double> revenue;
    for (const AnalyticsJournal& j : journals) {
        events.rows.push_back({j.service, j.present ? std::to_string(j.records.size()) : "0",
                               std::to_string(j.unreadable)});
        for (const auto& r : j.records) {
            if (Text(r.value("kind", nlohmann::json()), "?") != "revenue") continue;
            const auto& amount = ParameterOf(r, "amount");
            revenue[{Text(ParameterOf(r, "ad_type"), "unset"),
                     Text(ParameterOf(r, "ad_network"), "unknown"),
                     Text(ParameterOf(r, "currency"), "unknown")}] +=
                amount.is_number() ? amount.get<double>() : 0.0;
        }
    }
    Table money{"totals-revenue", {"ad type", "network", "revenue", "currency"}, {}};
    for (const auto& [key, total] : revenue)
        money.rows.push_back(
            {std::get<0>(key), std::get<1>(key), Fixed(total, 6), std::get<2>(key)});
    return "<section id=\"totals\"><h2>Totals</h2>\n<p>As <code>ridgeline-tool analytics "
           "summary</code> counts them.</p>\n" +
           events.Html() + money.Html() + "</section>\n";
}

// Goes into the page's head as it stands. The class names "figure" and "warning" are used in the
// HTML built by the functions here, so renaming one means changing both places.
constexpr const char* kStyle = R"(
body { font-family: sans-serif; margin: 24px; color: #222; background: #f6f4ef; }
h1 { margin-bottom: 4px; } h2 { border-bottom: 2px solid #c9b98f; padding-bottom: 4px; }
section { background: #fff; padding: 12px 18px; margin-bottom: 18px; border-radius: 6px; }
.figure { display: flex; flex-wrap: wrap; gap: 18px; align-items: flex-start; }
table { border-collapse: collapse; font-size: 13px; }
th, td { border: 1px solid #ccc; padding: 3px 8px; text-align: right; }
th { background: #eee7d6; } td:first-child, th:first-child { text-align: left; }
.warning { color: #a00; }
)";

}  // namespace

// Touches no clock and no output file: the time comes in as text and the page goes back as a
// string. Paths, times and error texts placed straight into paragraphs are escaped here, as they
// do not pass through Table.
std::string ReportPage(const ReportInputs& in) {
    const std::vector<AnalyticsJournal> journals = AnalyticsJournal::ReadAll(in.dataFolder);
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>Ridgeline: operator's report</title><style>" +
        std::string(kStyle) +
        "</style></head><body>\n<h1>Ridgeline: operator's report</h1>\n<p>Data folder <code>" +
        XmlEscaped(in.dataFolder.string()) + "</code>, written " + XmlEscaped(in.written) +
        ".</p>\n";
    // A journal that could not be read is named at the top, so low counts further down are not
    // taken for the full picture.
    for (const AnalyticsJournal& j : journals)
        if (!j.error.empty())
            page += "<p class=\"warning\">" + XmlEscaped(j.path.string()) +
                    " could not be read: " + XmlEscaped(j.error) + "</p>\n";
    page += FunnelSection(journals) + AdsSection(journals) + RecordsSection(in.dataFolder);
    // Without a balance table the section is left out altogether.
    if (in.balance) page += BalanceSection(*in.balance);
    page += TotalsSection(journals) + "</body></html>\n";
    return page;
}

// Returns 0 once the page is written and 1 on any failure. Errors go to standard error and the
// path of the report to standard output, with names escaped for the terminal.
int WriteReport(const std::filesystem::path& dataFolder, const std::filesystem::path& out,
                const std::filesystem::path& balanceFile) {
    if (!UsableDataFolder(dataFolder)) return 1;
    ReportInputs inputs;
    inputs.dataFolder = dataFolder;
    // An empty path means no balance table was asked for. One that was asked for but cannot be
    // used stops the report, so the page does not appear without it.
    if (!balanceFile.empty()) {
        auto text = engine::AtomicFile::ReadText(balanceFile, kMaxBalanceBytes);
        if (!text) {
            std::fprintf(stderr, "ridgeline-tool: cannot read the balance table \"%s\": %s\n",
                         engine::TextEscape::ForTerminal(balanceFile.string()).c_str(),
                         engine::TextEscape::ForTerminal(text.error()).c_str());
            return 1;
        }
        std::string why;
        // Parsing does not throw here: broken JSON reaches FromJson as a discarded value and comes
        // back as a refusal with its reason in `why`.
        inputs.balance = BalanceTable::FromJson(nlohmann::json::parse(*text, nullptr, false), why);
        if (!inputs.balance) {
            std::fprintf(stderr, "ridgeline-tool: \"%s\": %s\n",
                         engine::TextEscape::ForTerminal(balanceFile.string()).c_str(),
                         why.c_str());
            return 1;
        }
    }
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // The format below prints "UTC" as fixed text, so the time has to be broken down with gmtime_r
    // and not as local time.
    gmtime_r(&now, &tm);
    char when[40];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M UTC", &tm);
    inputs.written = when;
    // The whole page is built in memory before Write is called.
    auto written = engine::AtomicFile::Write(out, ReportPage(inputs));
    if (!written) {
        std::fprintf(stderr, "ridgeline-tool: cannot write \"%s\": %s\n",
                     engine::TextEscape::ForTerminal(out.string()).c_str(),
                     engine::TextEscape::ForTerminal(written.error()).c_str());
        return 1;
    }
    std::printf("report: %s\n", engine::TextEscape::ForTerminal(out.string()).c_str());
    return 0;
}

}  // namespace tool
