// LocalAnalyticsService: what the three analytics stand-ins share: a component on the
// long-lived services object whose journal is the file analytics/<name>.jsonl in the
// data folder plus the in-memory record that tests read.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "services/analytics/AnalyticsJournal.h"

namespace services {

class LocalAnalyticsService : public engine::Component {
public:
    // The folder under the data folder that holds every service's file.
    static constexpr const char* kFolder = "analytics";

    // Null before Awake.
    AnalyticsJournal* journal() { return journal_.get(); }
    const AnalyticsJournal* journal() const { return journal_.get(); }

protected:
    LocalAnalyticsService(std::string service, std::string fileName);
    // Opens the journal in the running engine's data folder (from Awake).
    void OpenJournal();
    // Appends when the journal is open; a call before Awake is a bug in the caller's
    // order of creation, dropped with a debug line.
    void Record(std::string_view kind, std::string_view name,
                std::span<const AnalyticsParameter> parameters = {});
    void Record(std::string_view kind, std::string_view name,
                std::initializer_list<AnalyticsParameter> parameters) {
        Record(kind, name,
               std::span<const AnalyticsParameter>(parameters.begin(), parameters.size()));
    }

private:
    std::string service_;
    std::string fileName_;
    std::unique_ptr<AnalyticsJournal> journal_;
};

}  // namespace services
