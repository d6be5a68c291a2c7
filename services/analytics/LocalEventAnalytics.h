// LocalEventAnalytics: the event analytics service of this build. Its start-up check
// takes a moment on a worker thread and reports the outcome set here (or in the run's
// settings), so the game's not-started path can be played on purpose.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/threads/WorkerThread.h"
#include "services/analytics/EventAnalytics.h"
#include "services/analytics/LocalAnalyticsService.h"

namespace services {

class LocalEventAnalytics : public LocalAnalyticsService, public EventAnalytics {
public:
    static constexpr const char* kFileName = "events.jsonl";

    // Editor values. Awake lays the run's settings over them:
    // "services.analytics.dependencyStatus" (a name of DependencyStatusNames) and
    // "services.analytics.checkSeconds".
    DependencyStatus dependencyOutcome = DependencyStatus::Available;
    float checkSeconds = 0.1f;  // real time the check takes

    LocalEventAnalytics();

    void Awake() override;
    void OnDestroy() override;

    void CheckAndFixDependenciesAsync(DependencyCallback onMainThread) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    using EventAnalytics::LogEvent;
    void LogEvent(std::string_view name,
                  std::span<const AnalyticsParameter> parameters = {}) override;
    void ResetAnalyticsData() override;

    bool collectionEnabled() const { return collectionEnabled_; }
    const std::map<std::string, std::string, std::less<>>& userProperties() const {
        return userProperties_;
    }

private:
    void StopChecks();

    bool collectionEnabled_ = true;
    std::map<std::string, std::string, std::less<>> userProperties_;
    // False once destroyed: a result already posted to the main loop is then not delivered.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<engine::WorkerThread> checker_;  // made on the first check
};

}  // namespace services
