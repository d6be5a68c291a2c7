/*
 * Brings event analytics up in stages and then logs the game's events through it. Start asks for a
 * dependency check, whose result goes to OnDependencyCheck; only an available result leads on to
 * InitializeFirebase, which sets the user properties, enables collection, sets firebaseInitialized
 * and logs the login. LogEvent, CustomAdEvent and CustomEvent test that flag and drop what comes
 * earlier, while the other event methods need only the service. The service is looked up through
 * Service for each use, so its absence costs a debug line and the event.
 */
#include "game/analytics/FirebaseInitialize.h"

#include <exception>
#include <string>

#include "engine/util/Log.h"
#include "game/ads/AdmobAdsManager.h"
#include "services/analytics/EventAnalytics.h"

using services::EventAnalytics;

namespace {

// Whether the ad-network manager serves ads for children, which forbids personalised ads.
bool FamilyAds() {
    if (AdmobAdsManager::Instance) return AdmobAdsManager::Instance->FamilyAds;
    engine::Log::Debug("FirebaseInitialize: no ad-network manager; ads count as not for families");
    return false;
}

}  // namespace

void FirebaseInitialize::Awake() {
    // The last component to wake takes the instance.
    instance = this;
}

void FirebaseInitialize::Start() {
    EventAnalytics* service = Service("the dependency check");
    if (!service) return;
    // The check may finish after this component is gone, so the callback holds a Ref and tests it
    // instead of using a bare this.
    engine::Ref<FirebaseInitialize> self(this);
    service->CheckAndFixDependenciesAsync([self](services::DependencyStatus status) {
        if (self) self->OnDependencyCheck(status);
    });
}

void FirebaseInitialize::OnDependencyCheck(services::DependencyStatus status) {
    dependencyStatus = status;
    if (status == services::DependencyStatus::Available) {
        InitializeFirebase();
        return;
    }
    // With any other status firebaseInitialized is not set here, so the methods that test it go on
    // dropping their events without a log line.
    engine::Log::Error(
        "FirebaseInitialize: could not resolve all event analytics dependencies: {}; no "
        "analytics events are sent this run",
        services::DependencyStatusNames::Name(status));
}

void FirebaseInitialize::InitializeFirebase() {
    EventAnalytics* service = Service("start-up");
    if (!service) return;
    // Set before collection is enabled, so that the personalisation choice already applies to the
    // first event. FamilyAds is read just this once per start-up; a later change of it is not
    // passed on.
    service->SetUserProperty(EventAnalytics::kUserPropertyAllowAdPersonalization,
                             FamilyAds() ? "false" : "true");
    service->SetAnalyticsCollectionEnabled(true);
    service->SetUserProperty(EventAnalytics::kUserPropertySignUpMethod, "Google");
    // From here on the methods that test the flag let events through. AnalyticsLogin does not
    // depend on it, only on the service.
    firebaseInitialized = true;
    AnalyticsLogin();
}

void FirebaseInitialize::AnalyticsLogin() {
    if (EventAnalytics* service = Service(EventAnalytics::kEventLogin))
        service->LogEvent(EventAnalytics::kEventLogin);
}

void FirebaseInitialize::LogEvent(std::string_view evt) {
    // Events from before the end of start-up are lost, not held for later.
    if (!firebaseInitialized) return;
    EventAnalytics* service = Service(evt);
    if (!service) return;
    engine::Log::Debug("FirebaseInitialize: event {}", evt);
    service->LogEvent(evt);
}

void FirebaseInitialize::CustomAdEvent(std::string_view evt, std::string_view placement) {
    if (!firebaseInitialized) return;
    std::string name;
    name.reserve(evt.size() + 1 + placement.size());
    // The placement becomes part of the event name, not a parameter: "rewarded_video" with "menu"
    // logs "rewarded_video_menu". The reserve above counts 14 + 1 + 4 = 19 characters, enough to
    // build it without growing.
    name.append(evt).append("_").append(placement);
    if (EventAnalytics* service = Service(name)) service->LogEvent(name);
}

void FirebaseInitialize::CustomEvent(std::string_view evt, std::string_view /*key*/,
                                     std::string_view placement) {
    if (!firebaseInitialized) return;
    if (EventAnalytics* service = Service(evt)) service->LogEvent(evt, {{evt, placement}});
}

void FirebaseInitialize::ShareEvent() {
    EventAnalytics* service = Service(EventAnalytics::kEventShare);
    if (!service) return;
    // A std::exception from the service ends as a debug line, so a failed report does not
    // interrupt the caller's sharing. The lookup above stands outside this protection.
    try {
        service->LogEvent(EventAnalytics::kEventShare);
    } catch (const std::exception& e) {
        engine::Log::Debug("FirebaseInitialize: share event failed: {}", e.what());
    }
}

void FirebaseInitialize::AnalyticsScore() {
    if (EventAnalytics* service = Service(EventAnalytics::kEventPostScore))
        service->LogEvent(EventAnalytics::kEventPostScore, {{EventAnalytics::kParameterScore, 42}});
}

void FirebaseInitialize::AnalyticsGroupJoin() {
    if (EventAnalytics* service = Service(EventAnalytics::kEventJoinGroup))
        service->LogEvent(EventAnalytics::kEventJoinGroup,
                          {{EventAnalytics::kParameterGroupId, "spoon_welders"}});
}

void FirebaseInitialize::AnalyticsLevelUp() {
    if (EventAnalytics* service = Service(EventAnalytics::kEventLevelUp))
        service->LogEvent(EventAnalytics::kEventLevelUp,
                          {{EventAnalytics::kParameterLevel, 5},
                           {EventAnalytics::kParameterCharacter, "mrspoon"},
                           {"hit_accuracy", 3.14}});
}

void FirebaseInitialize::ResetAnalyticsData() {
    if (EventAnalytics* service = Service("reset")) service->ResetAnalyticsData();
}

// Callers must test the result for null. The text in `what` serves only the log line and has no
// influence on the lookup.
EventAnalytics* FirebaseInitialize::Service(std::string_view what) {
    EventAnalytics* service = EventAnalytics::Instance();
    if (!service)
        engine::Log::Debug("FirebaseInitialize: no event analytics service; {} dropped", what);
    return service;
}
