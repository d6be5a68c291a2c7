// BalanceRun: plays many headless games with the marksman, several at a time in their
// own processes, and turns their reports into the balance table and its charts.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

struct BalanceOptions {
    std::vector<int> levels{0, 1, 2, 3, 4, 5, 6};
    std::vector<int> rifles{0, 1};
    std::vector<std::string> skills{"novice", "average", "expert"};
    int seeds = 3;                 // seeds 1..N for every level, rifle and skill
    int jobs = 0;                  // games at once; 0: one per core the tool may use
    double secondsLimit = 1800.0;  // simulated seconds a game may take before it counts as not done
    std::filesystem::path out = "balance";  // folder for balance.json, balance.csv and the charts
    std::filesystem::path config;           // passed on to every game
    std::filesystem::path game;  // the ridgeline executable; empty: the one beside the tool
};

// The settings every game of a balance run gets: the tool's --config as given, with the
// ad timer's connectivity echo kept on this machine unless that file names a host itself.
nlohmann::json GameConfigFor(nlohmann::json given);

// "0-6", "0,2,4-5" -> the numbers, each within [lo, hi]; nothing when malformed.
std::optional<std::vector<int>> ParseNumberList(std::string_view text, int lo, int hi);

// Plays every game and writes the table. 0 when the table was written (games that
// failed are counted in it), 1 when nothing could be run or written.
int RunBalance(const BalanceOptions& options);

}  // namespace tool
