/*
 * Prints a text summary of a data folder's analytics journals. For each journal it counts the
 * records by kind and name, then totals the ad revenue found in the parameters of its revenue
 * records. A journal that cannot be read is reported on stderr and makes the result 1, but the
 * remaining journals are still summarised. Text taken from the records is escaped for the terminal
 * before it is printed.
 */
#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <system_error>
#include <tuple>

#include "ToolCommands.h"
#include "app/OptionChecks.h"
#include "app/tool/AnalyticsJournal.h"
#include "engine/base/TextEscape.h"

namespace tool {
namespace {

// "kind name" -> count, in name order so two summaries compare line by line.
using Counts = std::map<std::string, long>;
// (ad type, network, currency) -> total; amounts in different currencies are never added.
using Revenue = std::map<std::tuple<std::string, std::string, std::string>, double>;

// Asking the JSON library for a string throws on any other type, so a number or null gives the
// fallback instead.
std::string TextOr(const nlohmann::json& v, const char* fallback) {
    return v.is_string() ? v.get<std::string>() : std::string(fallback);
}

// Adds one record to its total. If a name is repeated, the later entry wins. Without a numeric
// amount the record adds 0.0, which still creates the row for its type, network and currency.
void AddRevenue(const nlohmann::json& parameters, Revenue& revenue) {
    double amount = 0.0;
    std::string type = "unset", network = "unknown", currency = "unknown";
    for (const auto& p : parameters) {
        if (!p.is_object() || !p.contains("name") || !p.contains("value")) continue;
        const auto& name = p["name"];
        const auto& value = p["value"];
        if (name == "amount" && value.is_number()) amount = value.get<double>();
        if (name == "ad_type") type = TextOr(value, "unset");
        if (name == "ad_network") network = TextOr(value, "unknown");
        if (name == "currency") currency = TextOr(value, "unknown");
    }
    revenue[{type, network, currency}] += amount;
}

}  // namespace

int AnalyticsSummary(const std::filesystem::path& dataFolder) {
    if (!UsableDataFolder(dataFolder)) return 1;
    int status = 0;
    for (const AnalyticsJournal& j : AnalyticsJournal::ReadAll(dataFolder)) {
        if (!j.error.empty()) {
            std::fprintf(stderr, "ridgeline-tool: %s: %s\n", j.service,
                         engine::TextEscape::ForTerminal(j.error).c_str());
            status = 1;
            continue;
        }
        // A file that does not exist yet is no failure, so the status stays as it was.
        if (!j.present) {
            std::printf("%s: no events yet (%s)\n", j.service,
                        engine::TextEscape::ForTerminal(j.path.string()).c_str());
            continue;
        }
        Counts counts;
        Revenue revenue;
        for (const nlohmann::json& record : j.records) {
            const std::string kind = record.contains("kind") ? TextOr(record["kind"], "?") : "?";
            // ReadAll keeps just the records whose name is a string, so this get cannot throw. It
            // promises nothing about the kind, which therefore goes through TextOr.
            ++counts[kind + " " + record["name"].get<std::string>()];
            if (kind == "revenue" && record.contains("parameters") &&
                record["parameters"].is_array())
                AddRevenue(record["parameters"], revenue);
        }
        std::printf("%s: %zu events\n", j.service, j.records.size());
        for (const auto& [name, count] : counts)
            std::printf("  %-40s %ld\n", engine::TextEscape::ForTerminal(name).c_str(), count);
        if (!revenue.empty()) {
            std::printf("  ad revenue by ad type and network:\n");
            for (const auto& [key, total] : revenue) {
                const auto& [type, network, currency] = key;
                std::printf("    %-18s %-22s %.6f %s\n",
                            engine::TextEscape::ForTerminal(type).c_str(),
                            engine::TextEscape::ForTerminal(network).c_str(), total,
                            engine::TextEscape::ForTerminal(currency).c_str());
            }
        }
        if (j.unreadable > 0) std::printf("  %ld unreadable lines skipped\n", j.unreadable);
    }
    return status;
}

}  // namespace tool
