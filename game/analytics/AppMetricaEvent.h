// AppMetricaEvent: the hook the game hands its own event texts to. Nothing is sent
// anywhere; the text only shows up as a debug line.
#pragma once

#include <string_view>

class AppMetricaEvent {
public:
    static void ReportEvent(std::string_view evt);
};
