#include "app/tool/AnalyticsJournal.h"

#include <string_view>

#include "engine/serialization/AtomicFile.h"
#include "services/analytics/LocalAnalyticsService.h"
#include "services/analytics/LocalEventAnalytics.h"
#include "services/analytics/LocalGameplayAnalytics.h"
#include "services/analytics/LocalRevenueAnalytics.h"

namespace tool {
namespace {

// A journal grows by a few hundred bytes an event; one this large is not ours. A
// line is one event, a few hundred bytes; a longer one is no event of the game's.
constexpr std::size_t kMaxJournalBytes = std::size_t{1} << 30;
constexpr std::size_t kMaxLineBytes = 64 * 1024;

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
        // Only a regular file, read piece by piece: a pipe or a device in its place
        // would block or never end, and one endless line would eat the memory.
        auto read = engine::AtomicFile::ReadLines(
            j.path, kMaxJournalBytes, kMaxLineBytes, [&j](std::string_view line) {
                auto record = nlohmann::json::parse(line, nullptr, false);
                if (!record.is_object() || !record.contains("name") ||
                    !record["name"].is_string()) {
                    // A line torn by a full disk or edited by hand: counted, not fatal.
                    ++j.unreadable;
                    return;
                }
                j.records.push_back(std::move(record));
            });
        if (!read) {
            j.error = read.error();
            j.records.clear();
            j.unreadable = 0;
            continue;
        }
        j.present = true;
        j.unreadable += static_cast<long>(read.value().tooLong);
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
