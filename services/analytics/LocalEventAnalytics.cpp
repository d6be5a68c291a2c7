/*
 * Journals analytics events, user properties and switches to a file, and answers dependency checks
 * with a configured outcome after a delay. Awake must run first, since it reads the settings,
 * opens the journal and publishes the service. A check waits on a worker thread but hands its
 * result to the main-thread queue, where a shared flag decides whether the callback still runs.
 * Destruction withdraws the service, clears that flag and then joins the worker.
 */
#include "services/analytics/LocalEventAnalytics.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/threads/WorkerThread.h"
#include "engine/util/Log.h"

namespace services {

LocalEventAnalytics::LocalEventAnalytics() : LocalAnalyticsService("events", kFileName) {}

void LocalEventAnalytics::Awake() {
    const engine::Config& config = engine::Engine::Current().config();
    if (config.Has("services.analytics.dependencyStatus")) {
        const std::string name = config.GetString("services.analytics.dependencyStatus", "");
        if (auto status = DependencyStatusNames::Parse(name))
            dependencyOutcome = *status;
        else
            engine::Log::Error(
                "services.analytics.dependencyStatus: unknown status '{}'; use one of available, "
                "disabled, invalid, missing_dependency, permission_denied, update_required, "
                "updating, other",
                name);
    }
    checkSeconds = config.GetFloat("services.analytics.checkSeconds", checkSeconds);
    // The journal opens before the slot is claimed, so whoever finds the service through the slot
    // can already record.
    OpenJournal();
    ServiceSlot<EventAnalytics>::Claim(this);
}

void LocalEventAnalytics::OnDestroy() {
    ServiceSlot<EventAnalytics>::Release(this);
    *alive_ = false;
    StopChecks();
}

void LocalEventAnalytics::StopChecks() {
    checker_.reset();  // stops the waiting check, drops the rest and joins
}

void LocalEventAnalytics::CheckAndFixDependenciesAsync(DependencyCallback onMainThread) {
    if (!onMainThread) return;
    const auto wait = std::chrono::duration<float>(checkSeconds < 0.0f ? 0.0f : checkSeconds);
    // Checks wait their turn on one thread, each until its own time: a second check
    // asked for meanwhile is not held up by the first's wait.
    const auto due = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(wait);
    if (!checker_) checker_ = std::make_unique<engine::WorkerThread>("analytics check");
    // The queue, outcome and deadline are captured here, on the calling thread, so the worker
    // reads no members and a later change of dependencyOutcome does not affect this check.
    checker_->Post([queue = engine::MainThreadQueue::Current(), alive = alive_,
                    outcome = dependencyOutcome, due,
                    callback = std::move(onMainThread)](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any sleeper;
        std::unique_lock lock(mutex);
        // The predicate never holds, so wait_until returns false on both timeout and stop; only
        // stop_requested tells them apart.
        if (sleeper.wait_until(lock, stop, due, [] { return false; }) || stop.stop_requested())
            return;
        queue->Post([alive, outcome, callback] {
            if (*alive) callback(outcome);
        });
    });
}

void LocalEventAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    userProperties_.insert_or_assign(std::string(name), std::string(value));
    Record("user_property", name, {{"value", value}});
}

void LocalEventAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
    Record("collection", enabled ? "enabled" : "disabled");
}

void LocalEventAnalytics::LogEvent(std::string_view name,
                                   std::span<const AnalyticsParameter> parameters) {
    // Only events are gated: user properties, resets and the switch itself are journalled even
    // while collection is off.
    if (!collectionEnabled_) {
        engine::Log::Debug("event analytics: collection is off; '{}' dropped", name);
        return;
    }
    Record("event", name, parameters);
}

void LocalEventAnalytics::ResetAnalyticsData() {
    userProperties_.clear();
    Record("reset", "analytics_data");
}

}  // namespace services
