#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "services/ping/IcmpEcho.h"
#include "tests/support/CoreFixture.h"

using services::IcmpEcho;
using services::PingReply;
using Status = PingReply::Status;

namespace {

// Whether this machine lets the process send ICMP at all (a datagram socket allowed by
// ping_group_range, or a raw one with CAP_NET_RAW); the checks below need one.
bool CanPing() {
    return IcmpEcho::Ping("127.0.0.1", 1000).error.rfind("no ICMP socket", 0) != 0;
}

}  // namespace

class IcmpEchoTest : public coretest::CoreTest {};

TEST_F(IcmpEchoTest, LoopbackAnswersOnTheMainLoop) {
    if (!CanPing()) GTEST_SKIP() << "no ICMP socket can be opened on this machine";
    const PingReply direct = IcmpEcho::Ping("127.0.0.1", 1000);
    EXPECT_EQ(direct.status, Status::Success) << direct.error;
    EXPECT_GE(direct.roundTripMs, 0);

    std::optional<PingReply> reply;
    std::thread::id calledOn;
    IcmpEcho::PingAsync("127.0.0.1", 1000, [&](const PingReply& r) {
        reply = r;
        calledOn = std::this_thread::get_id();
    });
    EXPECT_FALSE(reply);  // never inside the call
    ASSERT_TRUE(FramesUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(reply->status, Status::Success);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST_F(IcmpEchoTest, AddressesThatCannotAnswerGiveNoReply) {
    if (!CanPing()) GTEST_SKIP() << "no ICMP socket can be opened on this machine";
    struct Case {
        const char* address;
        int timeoutMs;
        Status expected;
    };
    // None of these sends a packet off the machine: the broadcast address is refused by
    // the system before sending, a zero time-out ends before loopback can answer, and
    // names are never looked up (so a name is as unreachable as an unresolvable host).
    const Case cases[] = {
        {"255.255.255.255", 500, Status::Unreachable},
        {"127.0.0.1", 0, Status::TimedOut},
        {"no.such.host.invalid", 500, Status::Unreachable},
        {"", 500, Status::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const PingReply r = IcmpEcho::Ping(c.address, c.timeoutMs);
        EXPECT_EQ(r.status, c.expected) << r.error;
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.roundTripMs, -1);
    }
}
