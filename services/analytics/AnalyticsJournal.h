// AnalyticsJournal: what one analytics service stand-in has received: an in-memory list
// that tests read, and the same records as JSON Lines in the data folder, written off
// the main thread.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "services/analytics/AnalyticsRecord.h"
#include "services/analytics/JsonLinesWriter.h"

namespace services {

class AnalyticsJournal {
public:
    // The newest records kept in memory; older ones are only in the file. Enough for a
    // test or a look at a session, small enough that a week-long run does not grow.
    static constexpr std::size_t kMaxRecordsInMemory = 4096;

    AnalyticsJournal(std::string service, std::filesystem::path file);

    // Main thread. Stamps the time, keeps the record and hands its line to the writer.
    void Append(std::string_view kind, std::string_view name,
                std::span<const AnalyticsParameter> parameters = {});
    void Append(std::string_view kind, std::string_view name,
                std::initializer_list<AnalyticsParameter> parameters) {
        Append(kind, name,
               std::span<const AnalyticsParameter>(parameters.begin(), parameters.size()));
    }

    const std::deque<AnalyticsRecord>& records() const { return records_; }
    // Records of one kind and name, oldest first (tests).
    std::size_t Count(std::string_view kind, std::string_view name) const;
    void ClearRecords() { records_.clear(); }

    const std::string& service() const { return service_; }
    JsonLinesWriter& writer() { return writer_; }
    // Waits until the file holds every record appended so far.
    void Flush() { writer_.Flush(); }

private:
    std::string service_;
    std::deque<AnalyticsRecord> records_;
    JsonLinesWriter writer_;
};

}  // namespace services
