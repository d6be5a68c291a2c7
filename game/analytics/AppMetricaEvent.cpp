/*
 * Turns an event text into one debug line, keeping no state.
 */
#include "game/analytics/AppMetricaEvent.h"

#include "engine/util/Log.h"

void AppMetricaEvent::ReportEvent(std::string_view evt) {
    engine::Log::Debug("AppMetricaEvent: {}", evt);
}
