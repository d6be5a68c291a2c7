// PingInternet: the connectivity check's ICMP echo. The echo waits off the main thread;
// its outcome comes back on the main loop: a reply, no reply (the ping failed: no route,
// time-out), or failed with the error (no socket could be opened at all).
#pragma once

#include <functional>
#include <optional>
#include <string>

class PingInternet {
public:
    struct Reply {
        std::string address;
        int roundTripMs = 0;
    };
    struct Outcome {
        std::optional<Reply> reply;  // empty when the echo got no answer
        bool failed = false;         // the check itself could not be made
        std::string error;
    };
    using Callback = std::function<void(const Outcome&)>;

    static void PingAsync(const std::string& host, int timeoutMs, Callback onMainThread);
};
