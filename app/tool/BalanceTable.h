// BalanceTable: what the marksman's games say about the game's difficulty. Each game's
// --report becomes one GameResult; the table groups them by level, rifle and skill and
// gives every figure with its spread over the seeds.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

struct GameResult {
    int level = 0;
    int rifle = 0;
    std::string skill;
    uint64_t seed = 0;
    bool completed = false;
    bool failedByAttack = false;  // an animal reached the hunter
    double seconds = 0.0;         // to completion, or the whole run when not completed
    int shots = 0;
    int hits = 0;
    int headHits = 0;
    int kills = 0;
    int score = 0;
    struct Animal {
        std::string kind;
        int hits = 0;
        int kills = 0;
    };
    std::vector<Animal> animals;
};

// The game's report is the last line of its standard output that is a JSON object
// (anything before it is ignored). Nothing when there is none or it lacks the
// marksman's figures.
std::optional<GameResult> ParseGameReport(std::string_view output);

// Mean, standard deviation (of the sample, 0 for fewer than two), least and most.
struct Spread {
    int n = 0;
    double mean = 0.0;
    double sd = 0.0;
    double min = 0.0;
    double max = 0.0;
    static Spread Of(std::span<const double> values);
};

struct BalanceRow {
    int level = 0;
    int rifle = 0;
    std::string skill;
    int games = 0;
    double completionRate = 0.0;  // share of games completed
    double attackFailRate = 0.0;  // share of games ended by an attack
    Spread timeToComplete;        // seconds, over completed games only
    Spread shots, hits, hitsPerKill, headShotShare, score;
};

struct AnimalRow {
    std::string kind;
    int rifle = 0;
    std::string skill;
    int hits = 0;
    int kills = 0;
    double hitsPerKill = 0.0;  // NaN with no kill
};

struct BalanceTable {
    std::vector<BalanceRow> rows;    // by level, rifle, then skill in the order first seen
    std::vector<AnimalRow> animals;  // by kind, rifle, skill
    int failedRuns = 0;              // games that crashed or gave no report

    // `skillOrder` puts the rows' skills in the order a run asked for them; skills it
    // does not name follow in the order first seen.
    static BalanceTable Of(std::span<const GameResult> games, int failedRuns = 0,
                           std::span<const std::string> skillOrder = {});
    nlohmann::json ToJson() const;
    std::string ToCsv() const;
    // The table a balance run wrote (its JSON), for the report page.
    static std::optional<BalanceTable> FromJson(const nlohmann::json& json, std::string& why);
};

}  // namespace tool
