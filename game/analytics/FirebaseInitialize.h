// FirebaseInitialize: starts the event analytics service and offers the event operations
// the ad layer calls. Events sent before the start-up check has succeeded are dropped,
// not queued; a failed check leaves the service off for the rest of the run.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/analytics/DependencyStatus.h"

namespace services {
class EventAnalytics;
}

class FirebaseInitialize : public engine::Component {
public:
    // The last one created. Test it before use: it reads as absent once destroyed.
    static inline engine::Ref<FirebaseInitialize> instance;

    services::DependencyStatus dependencyStatus = services::DependencyStatus::Other;
    bool firebaseInitialized = false;

    void Awake() override;
    // Starts the dependency check; its outcome arrives on the main loop.
    void Start() override;

    // Event `evt` without parameters, once started.
    void LogEvent(std::string_view evt);
    // Event named evt + "_" + placement, once started; the underscore is always there.
    void CustomAdEvent(std::string_view evt, std::string_view placement);
    // Event `evt` with one text parameter named `evt` holding `placement`; `key` is unused.
    void CustomEvent(std::string_view evt, std::string_view key, std::string_view placement);
    void AnalyticsLogin();
    void InitializeFirebase();

    // Examples for wiring to controls; they do not wait for the start-up.
    void ShareEvent();
    void AnalyticsScore();
    void AnalyticsGroupJoin();
    void AnalyticsLevelUp();
    void ResetAnalyticsData();

private:
    void OnDependencyCheck(services::DependencyStatus status);
    // The service, or null with one debug line naming what was dropped.
    static services::EventAnalytics* Service(std::string_view what);
};
