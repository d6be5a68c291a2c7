// AnalyticsJournal: one analytics file of a data folder (analytics/*.jsonl), read the
// way the tool's summary and report page both count it.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace tool {

struct AnalyticsJournal {
    const char* service = "";  // "events", "revenue", "game"
    std::filesystem::path path;
    bool present = false;                 // the file exists and could be read
    std::string error;                    // why it could not, when it exists
    std::vector<nlohmann::json> records;  // lines that are event records, in file order
    long unreadable = 0;  // lines that are not (torn by a full disk, edited by hand)

    // The three journals of `dataFolder`, in the order the summary prints them.
    static std::vector<AnalyticsJournal> ReadAll(const std::filesystem::path& dataFolder);
};

// The named parameter's value of a record ("parameters": [{"name", "value"}...]), or null.
const nlohmann::json& ParameterOf(const nlohmann::json& record, std::string_view name);

}  // namespace tool
