// IcmpEcho: one ICMP echo request and its reply, the connectivity check of the ad layer.
// Uses an unprivileged datagram ICMP socket where the system allows it, a raw socket
// otherwise. The wait happens on a worker thread; the outcome comes back on the main loop.
#pragma once

#include <functional>
#include <stop_token>
#include <string>

namespace services {

struct PingReply {
    enum class Status {
        Success,      // an echo reply came back
        TimedOut,     // nothing came back in time
        Unreachable,  // no way there: no route, the system refused, or a host name
        Failed,       // no socket could be opened, or no address was given
    };
    Status status = Status::Failed;
    std::string address;
    int roundTripMs = -1;  // Success only
    std::string error;     // why, when not Success
};

class IcmpEcho {
public:
    using Callback = std::function<void(const PingReply&)>;

    // Starts the echo on the echo's worker thread (echoes wait their turn); `onMainThread` runs on
    // the main loop with the outcome. `address` is a dotted IPv4 address (no name lookup: the check
    // must not depend on a resolver answering, so a name is unreachable). The worker owns
    // everything it uses, so the caller
    // may go away meanwhile; its callback must check that it is still there.
    static void PingAsync(std::string address, int timeoutMs, Callback onMainThread);

    // The same on the calling thread (blocks up to timeoutMs, or until `stop` is
    // requested, then Failed). For workers and tests.
    static PingReply Ping(const std::string& address, int timeoutMs, std::stop_token stop = {});

    static const char* StatusName(PingReply::Status status);
};

}  // namespace services
