#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <system_error>
#include <tuple>

#include "ToolCommands.h"
#include "app/OptionChecks.h"
#include "engine/base/TextEscape.h"
#include "engine/serialization/AtomicFile.h"
#include "services/analytics/LocalAnalyticsService.h"
#include "services/analytics/LocalEventAnalytics.h"
#include "services/analytics/LocalGameplayAnalytics.h"
#include "services/analytics/LocalRevenueAnalytics.h"

namespace tool {
namespace {

using engine::TextEscape;

// A journal grows by a few hundred bytes an event; one this large is not ours. A
// line is one event, a few hundred bytes; a longer one is no event of the game's.
constexpr std::size_t kMaxJournalBytes = std::size_t{1} << 30;
constexpr std::size_t kMaxLineBytes = 64 * 1024;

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
    int status = 0;
    for (const Journal& j : journals) {
        const auto path = dataFolder / services::LocalAnalyticsService::kFolder / j.fileName;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec) && !ec) {
            std::printf("%s: no events yet (%s)\n", j.service,
                        TextEscape::ForTerminal(path.string()).c_str());
            continue;
        }
        Counts counts;
        Revenue revenue;
        long records = 0, unreadable = 0;
        // Only a regular file, read piece by piece: a pipe or a device in its place
        // would block or never end, and one endless line would eat the memory.
        auto read = engine::AtomicFile::ReadLines(
            path, kMaxJournalBytes, kMaxLineBytes, [&](std::string_view line) {
                const auto record = nlohmann::json::parse(line, nullptr, false);
                if (!record.is_object() || !record.contains("name") ||
                    !record["name"].is_string()) {
                    // A line torn by a full disk or edited by hand: counted, not fatal.
                    ++unreadable;
                    return;
                }
                ++records;
                const std::string kind =
                    record.contains("kind") ? TextOr(record["kind"], "?") : "?";
                ++counts[kind + " " + record["name"].get<std::string>()];
                if (kind == "revenue" && record.contains("parameters") &&
                    record["parameters"].is_array())
                    AddRevenue(record["parameters"], revenue);
            });
        if (!read) {
            std::fprintf(stderr, "ridgeline-tool: %s: %s\n", j.service,
                         TextEscape::ForTerminal(read.error()).c_str());
            status = 1;
            continue;
        }
        unreadable += static_cast<long>(read.value().tooLong);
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
    return status;
}

}  // namespace tool
