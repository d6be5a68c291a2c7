// EventAnalytics: the event analytics service: named events with ordered parameters,
// user properties, a data-collection switch, and a start-up check that completes in the
// background and reports on the main loop.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>

#include "services/analytics/AnalyticsParameter.h"
#include "services/analytics/DependencyStatus.h"
#include "services/core/ServiceSlot.h"

namespace services {

class EventAnalytics {
public:
    // The service's own names for common events, parameters and user properties.
    static constexpr std::string_view kEventLogin = "login";
    static constexpr std::string_view kEventShare = "share";
    static constexpr std::string_view kEventPostScore = "post_score";
    static constexpr std::string_view kEventJoinGroup = "join_group";
    static constexpr std::string_view kEventLevelUp = "level_up";
    static constexpr std::string_view kParameterScore = "score";
    static constexpr std::string_view kParameterGroupId = "group_id";
    static constexpr std::string_view kParameterLevel = "level";
    static constexpr std::string_view kParameterCharacter = "character";
    static constexpr std::string_view kUserPropertyAllowAdPersonalization =
        "allow_personalized_ads";
    static constexpr std::string_view kUserPropertySignUpMethod = "sign_up_method";

    using DependencyCallback = std::function<void(DependencyStatus)>;

    virtual ~EventAnalytics() = default;

    // The live service, or null.
    static EventAnalytics* Instance() { return ServiceSlot<EventAnalytics>::Get(); }

    // Checks (and, where it can, repairs) what the service needs, off the main thread;
    // `onMainThread` runs on the main loop with the outcome. Never called back when the
    // service is destroyed first.
    virtual void CheckAndFixDependenciesAsync(DependencyCallback onMainThread) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    // Events logged while collection is off are dropped.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(std::string_view name,
                          std::span<const AnalyticsParameter> parameters = {}) = 0;
    void LogEvent(std::string_view name, std::initializer_list<AnalyticsParameter> parameters) {
        LogEvent(name, std::span<const AnalyticsParameter>(parameters.begin(), parameters.size()));
    }
    // Forgets the user properties and starts a new anonymous identity.
    virtual void ResetAnalyticsData() = 0;
};

}  // namespace services
