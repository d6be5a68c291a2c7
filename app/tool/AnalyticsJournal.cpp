#include "app/tool/AnalyticsJournal.h"

#include <string_view>

#include "engine/serialization/AtomicFile.h"
#include "services/analytics/LocalAnalyticsService.h"
#include "services/analytics/LocalEventAnalytics.h"
#include "services/analytics/LocalGameplayAnalytics.h"
#include "services/analytics/LocalRevenueAnalytics.h"

namespace tool {
namespace {

// Far above what a long season of play writes, and small enough to read whole.
constexpr std::size_t kMaxJournalBytes = 256u << 20;
// A record is a few hundred bytes; a longer line is damage, not an event.
constexpr std::size_t kMaxLineBytes = 64u << 10;

}  // namespace

std::vector<AnalyticsJournal> AnalyticsJournal::ReadAll(const std::filesystem::path& dataFolder) {
    const std::pair<const char*, const char*> files[] = {
        {"events", services::LocalEventAnalytics::kFileName},
        {"revenue", services::LocalRevenueAnalytics::kFileName},
        {"game", services::LocalGameplayAnalytics::kFileName},
    };
    std::vector<AnalyticsJournal> out;
    for (const auto& [service, name] : files) {
        AnalyticsJournal& j = out.emplace_back();
        j.service = service;
        j.path = dataFolder / services::LocalAnalyticsService::kFolder / name;
        std::error_code ec;
        if (!std::filesystem::exists(j.path, ec)) {
            if (ec) j.error = ec.message();
            continue;
        }
        // Regular files only, and capped: a pipe or a device in its place would
        // block or never end.
        auto text = engine::AtomicFile::ReadText(j.path, kMaxJournalBytes);
        if (!text) {
            j.error = text.error();
            continue;
        }
        j.present = true;
        std::string_view rest = *text;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (line.empty()) continue;
            if (line.size() > kMaxLineBytes) {
                ++j.unreadable;
                continue;
            }
            auto record = nlohmann::json::parse(line, nullptr, false);
            if (!record.is_object() || !record.contains("name") || !record["name"].is_string()) {
                ++j.unreadable;
                continue;
            }
            j.records.push_back(std::move(record));
        }
    }
    return out;
}

const nlohmann::json& ParameterOf(const nlohmann::json& record, std::string_view name) {
    static const nlohmann::json none;
    if (!record.contains("parameters") || !record["parameters"].is_array()) return none;
    for (const auto& p : record["parameters"])
        if (p.is_object() && p.contains("name") && p["name"] == name && p.contains("value"))
            return p["value"];
    return none;
}

}  // namespace tool
