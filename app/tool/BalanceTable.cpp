/*
 * Turns the text a finished game prints into a GameResult, folds many results into rows, and
 * carries those rows out as JSON or CSV and back in from JSON. ParseGameReport makes the results
 * that BalanceTable::Of groups, and Of hands each group's figures to Spread::Of. A ratio that does
 * not exist travels as kNoValue, which is not finite: Spread::Of leaves it out, JSON gets null and
 * CSV an empty cell. ToJson and FromJson must agree on their keys, since a key missing on reading
 * quietly becomes a zero or a placeholder.
 */
#include "app/tool/BalanceTable.h"
#include "app/tool/SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <tuple>

namespace tool {
namespace {

// A key that is missing or holds no number reads as 0, and so does any key of a value that is not
// an object. The contains test has to come first, because [] on a const object needs the key to be
// there. A fraction is cut: 2.7 reads as 2.
int IntAt(const nlohmann::json& j, const char* key) {
    return j.contains(key) && j[key].is_number() ? j[key].get<int>() : 0;
}

nlohmann::json SpreadJson(const Spread& s) {
    return {{"n", s.n}, {"mean", s.mean}, {"sd", s.sd}, {"min", s.min}, {"max", s.max}};
}

// Reads what SpreadJson wrote. Null or any other non-object gives n = 0, which ToCsv and the
// report page take to mean that there is no figure.
Spread SpreadFromJson(const nlohmann::json& j) {
    Spread s;
    if (!j.is_object()) return s;
    s.n = IntAt(j, "n");
    // Each key is paired with a pointer to its field, so one loop fills the four doubles; a field
    // whose key is absent or not a number keeps its 0.
    for (auto [key, field] : {std::pair{"mean", &s.mean}, std::pair{"sd", &s.sd},
                              std::pair{"min", &s.min}, std::pair{"max", &s.max}})
        if (j.contains(key) && j[key].is_number()) *field = j[key].get<double>();
    return s;
}

// JSON has no NaN: a figure that has no value (hits per kill with no kill) is null.
nlohmann::json NumberOrNull(double v) {
    // The explicit json gives both branches one type; a bare double and nullptr have none in
    // common.
    return std::isfinite(v) ? nlohmann::json(v) : nullptr;
}

// Six significant digits, so a third becomes 0.333333 and 1234567 becomes 1.23457e+06. A value
// that is not finite leaves the cell empty.
std::string CsvNumber(double v) {
    if (!std::isfinite(v)) return "";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

}  // namespace

// Takes the nearest line to the end that parses as an object with both "shots" and "hits". A later
// JSON line without them is passed over, not treated as a failure.
std::optional<GameResult> ParseGameReport(std::string_view output) {
    // Walk back over the lines: the report is printed last.
    while (!output.empty()) {
        // Drops the line breaks at the end, blank lines and the CR of a CRLF included. When
        // nothing but line breaks is left there is no report.
        std::size_t end = output.find_last_not_of("\r\n");
        if (end == std::string_view::npos) break;
        output = output.substr(0, end + 1);
        const std::size_t start = output.find_last_of('\n') + 1;  // npos + 1 == 0
        const std::string_view line = output.substr(start);
        // Leaves only the text before this line for the next round. It gets shorter each time, and
        // is empty once the first line has been looked at, so the loop ends.
        output = output.substr(0, start);
        if (line.empty() || line.front() != '{') continue;
        // With exceptions turned off, a broken line gives a discarded value, which is not an
        // object and so fails the next test.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("shots") || !j.contains("hits")) continue;
        GameResult r;
        r.level = IntAt(j, "level");
        r.rifle = IntAt(j, "weapon");
        r.skill = j.value("skill", std::string("expert"));
        // Read as a full 64-bit number, since IntAt would squeeze it into an int. A negative or
        // fractional seed becomes 0.
        r.seed =
            j.contains("seed") && j["seed"].is_number_unsigned() ? j["seed"].get<uint64_t>() : 0;
        r.completed = j.value("levelCompleted", false);
        // Completion wins: a game that was completed does not count as an attack failure, even if
        // it also reports game overs.
        r.failedByAttack = !r.completed && IntAt(j, "gameOvers") > 0;
        const double completedAfter = j.value("completedAfterSeconds", 0.0);
        // A game completed after 95 s of a 1800 s run gives 95; one not completed gives the whole
        // simulated time.
        r.seconds =
            r.completed && completedAfter > 0.0 ? completedAfter : j.value("simulatedSeconds", 0.0);
        r.shots = IntAt(j, "shots");
        // The hits come split by where they landed, and head hits are part of the total: 5 body
        // and 2 head give hits 7 and headHits 2.
        if (j["hits"].is_object()) {
            r.headHits = IntAt(j["hits"], "head");
            r.hits = IntAt(j["hits"], "body") + r.headHits;
        }
        r.kills = IntAt(j, "kills");
        r.score = IntAt(j, "score");
        if (j.contains("animals") && j["animals"].is_array())
            for (const auto& a : j["animals"])
                if (a.is_object() && a.contains("kind") && a["kind"].is_string())
                    r.animals.push_back(
                        {a["kind"].get<std::string>(), IntAt(a, "hits"), IntAt(a, "kills")});
        return r;
    }
    return std::nullopt;
}

// The first pass finds the mean and the extremes, the second the deviation from that mean. Values
// that are not finite are skipped in both, so n can be smaller than the input. For 2, 4, 6 the
// mean is 4, the squares add up to 8, and sd is the root of 8 / 2, which is 2.
Spread Spread::Of(std::span<const double> values) {
    Spread s;
    for (double v : values) {
        if (!std::isfinite(v)) continue;
        // The first finite value sets both ends; starting from 0 would leave 0 as the least of
        // all-positive values.
        if (s.n == 0) s.min = s.max = v;
        s.min = std::min(s.min, v);
        s.max = std::max(s.max, v);
        // Holds the running sum until the division after the loop.
        s.mean += v;
        ++s.n;
    }
    if (s.n == 0) return s;
    s.mean /= s.n;
    if (s.n > 1) {
        double sum = 0.0;
        for (double v : values)
            if (std::isfinite(v)) sum += (v - s.mean) * (v - s.mean);
        s.sd = std::sqrt(sum / (s.n - 1));
    }
    return s;
}

BalanceTable BalanceTable::Of(std::span<const GameResult> games, int failedRuns,
                              std::span<const std::string> askedOrder) {
    BalanceTable table;
    table.failedRuns = failedRuns;
    // Skills keep the order the run asked for them in; levels and rifles go up.
    std::vector<std::string> skillOrder(askedOrder.begin(), askedOrder.end());
    // Skills that turn up in the results but were not asked for go at the end, so skillRank finds
    // a place for every game.
    for (const GameResult& g : games)
        if (std::find(skillOrder.begin(), skillOrder.end(), g.skill) == skillOrder.end())
            skillOrder.push_back(g.skill);
    // The rank goes into the map keys in place of the name, so the maps sort skills as asked. By
    // name, "average" would come before "novice".
    const auto skillRank = [&](const std::string& s) {
        return std::find(skillOrder.begin(), skillOrder.end(), s) - skillOrder.begin();
    };

    // Holds pointers into the caller's results, which stay put for the length of this call. The
    // key order is the row order.
    std::map<std::tuple<int, int, long>, std::vector<const GameResult*>> groups;
    for (const GameResult& g : games) groups[{g.level, g.rifle, skillRank(g.skill)}].push_back(&g);
    // A group exists only because a game was put in it, so front() is valid and row.games is at
    // least 1 in the divisions below.
    for (const auto& [key, list] : groups) {
        BalanceRow row;
        row.level = std::get<0>(key);
        row.rifle = std::get<1>(key);
        row.skill = list.front()->skill;
        row.games = static_cast<int>(list.size());
        std::vector<double> time, shots, hits, perKill, head, score;
        int completed = 0, attacked = 0;
        for (const GameResult* g : list) {
            if (g->completed) {
                ++completed;
                time.push_back(g->seconds);
            }
            if (g->failedByAttack) ++attacked;
            shots.push_back(g->shots);
            hits.push_back(g->hits);
            // The ratio is taken per game and averaged later, so each game weighs the same: 4 hits
            // for 2 kills and 9 for 3 give 2.5, where pooling would give 13 / 5 = 2.6.
            perKill.push_back(g->kills > 0 ? static_cast<double>(g->hits) / g->kills : kNoValue);
            head.push_back(g->hits > 0 ? static_cast<double>(g->headHits) / g->hits : kNoValue);
            score.push_back(g->score);
        }
        row.completionRate = static_cast<double>(completed) / row.games;
        row.attackFailRate = static_cast<double>(attacked) / row.games;
        row.timeToComplete = Spread::Of(time);
        row.shots = Spread::Of(shots);
        row.hits = Spread::Of(hits);
        row.hitsPerKill = Spread::Of(perKill);
        row.headShotShare = Spread::Of(head);
        row.score = Spread::Of(score);
        table.rows.push_back(std::move(row));
    }

    // Animals are pooled over all levels and seeds. A new key starts as a row of zeros, which the
    // sums below rely on.
    std::map<std::tuple<std::string, int, long>, AnimalRow> animals;
    for (const GameResult& g : games)
        for (const GameResult::Animal& a : g.animals) {
            AnimalRow& row = animals[{a.kind, g.rifle, skillRank(g.skill)}];
            row.kind = a.kind;
            row.rifle = g.rifle;
            row.skill = g.skill;
            row.hits += a.hits;
            row.kills += a.kills;
        }
    for (auto& [key, row] : animals) {
        // Here the ratio comes from the summed hits and kills, so it has to wait until all games
        // are added.
        row.hitsPerKill = row.kills > 0 ? static_cast<double>(row.hits) / row.kills : kNoValue;
        table.animals.push_back(row);
    }
    return table;
}

nlohmann::json BalanceTable::ToJson() const {
    nlohmann::json rowsJson = nlohmann::json::array();
    for (const BalanceRow& r : rows)
        rowsJson.push_back({{"level", r.level},
                            {"rifle", r.rifle},
                            {"skill", r.skill},
                            {"games", r.games},
                            {"completionRate", r.completionRate},
                            {"attackFailRate", r.attackFailRate},
                            {"timeToCompleteSeconds", SpreadJson(r.timeToComplete)},
                            {"shots", SpreadJson(r.shots)},
                            {"hits", SpreadJson(r.hits)},
                            {"hitsPerKill", SpreadJson(r.hitsPerKill)},
                            {"headShotShare", SpreadJson(r.headShotShare)},
                            {"score", SpreadJson(r.score)}});
    nlohmann::json animalsJson = nlohmann::json::array();
    for (const AnimalRow& a : animals)
        animalsJson.push_back({{"kind", a.kind},
                               {"rifle", a.rifle},
                               {"skill", a.skill},
                               {"hits", a.hits},
                               {"kills", a.kills},
                               {"hitsPerKill", NumberOrNull(a.hitsPerKill)}});
    // FromJson accepts this version and lower ones, and refuses higher ones.
    return {
        {"version", 1}, {"rows", rowsJson}, {"animals", animalsJson}, {"failedRuns", failedRuns}};
}

// Each Spread fills two columns, mean and sd. The order of the pointers in the loop must match the
// header line, as nothing else ties a figure to its column name.
std::string BalanceTable::ToCsv() const {
    std::string csv =
        "level,rifle,skill,games,completion_rate,attack_fail_rate,"
        "time_mean_s,time_sd_s,shots_mean,shots_sd,hits_mean,hits_sd,"
        "hits_per_kill_mean,hits_per_kill_sd,head_share_mean,head_share_sd,score_mean,score_sd\n";
    for (const BalanceRow& r : rows) {
        csv += std::to_string(r.level) + "," + std::to_string(r.rifle) + "," + r.skill + "," +
               std::to_string(r.games) + "," + CsvNumber(r.completionRate) + "," +
               CsvNumber(r.attackFailRate);
        for (const Spread* s :
             {&r.timeToComplete, &r.shots, &r.hits, &r.hitsPerKill, &r.headShotShare, &r.score})
            csv += "," + (s->n > 0 ? CsvNumber(s->mean) : "") + "," +
                   (s->n > 0 ? CsvNumber(s->sd) : "");
        csv += "\n";
    }
    return csv;
}

// Fills `why` only when it returns nothing. A discarded value from a failed parse is not an
// object, so it is refused here as well.
std::optional<BalanceTable> BalanceTable::FromJson(const nlohmann::json& json, std::string& why) {
    if (!json.is_object() || !json.contains("rows") || !json["rows"].is_array()) {
        why = "not a balance table (no \"rows\" list)";
        return std::nullopt;
    }
    // A table without a version counts as version 0 and is read.
    if (json.value("version", 0) > 1) {
        why = "a balance table of a newer version (" + std::to_string(json.value("version", 0)) +
              "); use the ridgeline-tool that wrote it";
        return std::nullopt;
    }
    BalanceTable t;
    t.failedRuns = IntAt(json, "failedRuns");
    // An entry that is not an object is skipped and the rest of the table is still read.
    for (const auto& r : json["rows"]) {
        if (!r.is_object()) continue;
        BalanceRow row;
        row.level = IntAt(r, "level");
        row.rifle = IntAt(r, "rifle");
        row.skill =
            r.contains("skill") && r["skill"].is_string() ? r["skill"].get<std::string>() : "?";
        row.games = IntAt(r, "games");
        row.completionRate = r.value("completionRate", 0.0);
        row.attackFailRate = r.value("attackFailRate", 0.0);
        row.timeToComplete = SpreadFromJson(r.value("timeToCompleteSeconds", nlohmann::json()));
        row.shots = SpreadFromJson(r.value("shots", nlohmann::json()));
        row.hits = SpreadFromJson(r.value("hits", nlohmann::json()));
        row.hitsPerKill = SpreadFromJson(r.value("hitsPerKill", nlohmann::json()));
        row.headShotShare = SpreadFromJson(r.value("headShotShare", nlohmann::json()));
        row.score = SpreadFromJson(r.value("score", nlohmann::json()));
        t.rows.push_back(std::move(row));
    }
    if (json.contains("animals") && json["animals"].is_array())
        for (const auto& a : json["animals"]) {
            if (!a.is_object() || !a.contains("kind") || !a["kind"].is_string()) continue;
            AnimalRow row;
            row.kind = a["kind"].get<std::string>();
            row.rifle = IntAt(a, "rifle");
            row.skill =
                a.contains("skill") && a["skill"].is_string() ? a["skill"].get<std::string>() : "?";
            row.hits = IntAt(a, "hits");
            row.kills = IntAt(a, "kills");
            // Turns the null written for an animal without kills back into kNoValue, so it does
            // not come back as 0 hits per kill.
            row.hitsPerKill = a.contains("hitsPerKill") && a["hitsPerKill"].is_number()
                                  ? a["hitsPerKill"].get<double>()
                                  : kNoValue;
            t.animals.push_back(std::move(row));
        }
    return t;
}

}  // namespace tool
