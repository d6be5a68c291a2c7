#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <tuple>

#include "ToolCommands.h"
#include "app/OptionChecks.h"
#include "engine/base/TextEscape.h"
#include "services/analytics/LocalAnalyticsService.h"
#include "services/analytics/LocalEventAnalytics.h"
#include "services/analytics/LocalGameplayAnalytics.h"
#include "services/analytics/LocalRevenueAnalytics.h"

namespace tool {
namespace {

using engine::TextEscape;

struct Journal {
    const char* service;
    const char* fileName;
};

// "kind name" -> count, in name order so two summaries compare line by line.
using Counts = std::map<std::string, long>;
// (ad type, network, currency) -> total; amounts in different currencies are never added.
using Revenue = std::map<std::tuple<std::string, std::string, std::string>, double>;

std::string TextOr(const nlohmann::json& v, const char* fallback) {
    return v.is_string() ? v.get<std::string>() : std::string(fallback);
}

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
    const Journal journals[] = {
        {"events", services::LocalEventAnalytics::kFileName},
        {"revenue", services::LocalRevenueAnalytics::kFileName},
        {"game", services::LocalGameplayAnalytics::kFileName},
    };
    for (const Journal& j : journals) {
        const auto path = dataFolder / services::LocalAnalyticsService::kFolder / j.fileName;
        std::ifstream in(path);
        if (!in) {
            std::printf("%s: no events yet (%s)\n", j.service,
                        TextEscape::ForTerminal(path.string()).c_str());
            continue;
        }
        Counts counts;
        Revenue revenue;
        long records = 0, unreadable = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            const auto record = nlohmann::json::parse(line, nullptr, false);
            if (!record.is_object() || !record.contains("name") || !record["name"].is_string()) {
                // A line torn by a full disk or edited by hand: counted, not fatal.
                ++unreadable;
                continue;
            }
            ++records;
            const std::string kind = record.contains("kind") ? TextOr(record["kind"], "?") : "?";
            ++counts[kind + " " + record["name"].get<std::string>()];
            if (kind == "revenue" && record.contains("parameters") &&
                record["parameters"].is_array())
                AddRevenue(record["parameters"], revenue);
        }
        std::printf("%s: %ld events\n", j.service, records);
        for (const auto& [name, count] : counts)
            std::printf("  %-40s %ld\n", TextEscape::ForTerminal(name).c_str(), count);
        if (!revenue.empty()) {
            std::printf("  ad revenue by ad type and network:\n");
            for (const auto& [key, total] : revenue) {
                const auto& [type, network, currency] = key;
                std::printf("    %-18s %-22s %.6f %s\n", TextEscape::ForTerminal(type).c_str(),
                            TextEscape::ForTerminal(network).c_str(), total,
                            TextEscape::ForTerminal(currency).c_str());
            }
        }
        if (unreadable > 0) std::printf("  %ld unreadable lines skipped\n", unreadable);
    }
    return 0;
}

}  // namespace tool
