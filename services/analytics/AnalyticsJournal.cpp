/*
 * Turns each reported event into a timestamped record that stays in a bounded queue and also goes,
 * as one JSON line, to the background writer.
 */
#include "services/analytics/AnalyticsJournal.h"

namespace services {

AnalyticsJournal::AnalyticsJournal(std::string service, std::filesystem::path file)
    : service_(std::move(service)), writer_(std::move(file)) {}

void AnalyticsJournal::Append(std::string_view kind, std::string_view name,
                              std::span<const AnalyticsParameter> parameters) {
    if (records_.size() >= kMaxRecordsInMemory) records_.pop_front();
    AnalyticsRecord& record = records_.emplace_back();
    record.time = AnalyticsRecord::Now();
    record.service = service_;
    record.kind = kind;
    record.name = name;
    record.parameters.assign(parameters.begin(), parameters.end());
    std::string line;
    line.reserve(128);
    record.AppendJsonLine(line);
    // The result is ignored: a line dropped by a full buffer still has its record in memory.
    writer_.Append(std::move(line));
}

// Scans only the records still in memory, so evicted or cleared ones are not counted.
std::size_t AnalyticsJournal::Count(std::string_view kind, std::string_view name) const {
    std::size_t n = 0;
    for (const AnalyticsRecord& r : records_)
        if (r.kind == kind && r.name == name) ++n;
    return n;
}

}  // namespace services
