#include "services/ping/IcmpEcho.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/core/MainThreadQueue.h"
#include "engine/threads/WorkerThread.h"

namespace services {
namespace {

constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kEchoReply = 0;
constexpr std::uint8_t kDestinationUnreachable = 3;
constexpr int kStopCheckMs = 50;

// The Internet checksum: adds big-endian 16-bit words, folds the carries back in and inverts the
// result. Folding loops because one pass can carry again: 0x1FFFE becomes 0x10000, then 1.
std::uint16_t Checksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    // An odd last byte counts as the high half of a word padded with zero.
    if (size % 2) sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// Takes the reply by value, so the address already filled in is kept and roundTripMs stays at -1.
PingReply Fail(PingReply reply, PingReply::Status status, std::string error) {
    reply.status = status;
    reply.error = std::move(error);
    return reply;
}

// Closes the socket on every way out.
struct Socket {
    int fd = -1;
    bool raw = false;
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

const char* IcmpEcho::StatusName(PingReply::Status status) {
    switch (status) {
        case PingReply::Status::Success:
            return "success";
        case PingReply::Status::TimedOut:
            return "timed out";
        case PingReply::Status::Unreachable:
            return "unreachable";
        case PingReply::Status::Failed:
            break;
    }
    // Failed shares this return with values outside the enum, so the result is never null.
    return "failed";
}

PingReply IcmpEcho::Ping(const std::string& address, int timeoutMs, std::stop_token stop) {
    PingReply reply;
    reply.address = address;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (address.empty()) return Fail(reply, PingReply::Status::Failed, "no address to ping");
    // A host name (or anything else that is not an address) cannot be reached without a
    // lookup, and the check never looks names up: a ping failure, as an unresolvable
    // host is, not a failure of the check itself.
    if (::inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1)
        return Fail(reply, PingReply::Status::Unreachable,
                    "'" + address + "' is not an IPv4 address; names are not looked up");

    Socket sock;
    sock.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (sock.fd < 0) {
        const int datagramError = errno;
        sock.fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        sock.raw = true;
        if (sock.fd < 0)
            return Fail(reply, PingReply::Status::Failed,
                        std::string("no ICMP socket: ") + std::strerror(datagramError) +
                            " (allow the group in net.ipv4.ping_group_range, or run with "
                            "CAP_NET_RAW)");
    }

    // Each echo gets its own sequence number so a late reply to an earlier one is not
    // taken for this one's.
    static std::atomic<std::uint16_t> nextSequence{1};
    const std::uint16_t sequence = nextSequence++;
    const std::uint16_t id = static_cast<std::uint16_t>(::getpid());
    std::uint8_t packet[8 + 16] = {};
    packet[0] = kEchoRequest;
    packet[4] = static_cast<std::uint8_t>(id >> 8);
    packet[5] = static_cast<std::uint8_t>(id);
    packet[6] = static_cast<std::uint8_t>(sequence >> 8);
    packet[7] = static_cast<std::uint8_t>(sequence);
    std::memcpy(packet + 8, "ridgeline-echo..", 16);
    const std::uint16_t sum = Checksum(packet, sizeof packet);
    packet[2] = static_cast<std::uint8_t>(sum >> 8);
    packet[3] = static_cast<std::uint8_t>(sum);

    const auto start = std::chrono::steady_clock::now();
    if (::sendto(sock.fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&target),
                 sizeof target) < 0) {
        const int e = errno;
        const bool unreachable = e == ENETUNREACH || e == EHOSTUNREACH || e == EINVAL ||
                                 e == EADDRNOTAVAIL || e == EPERM || e == EACCES;
        return Fail(reply, unreachable ? PingReply::Status::Unreachable : PingReply::Status::Failed,
                    std::strerror(e));
    }

    const auto deadline = start + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    std::uint8_t buffer[1500];
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        int waitMs =
            static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
        // A stoppable wait looks up now and then, so a closing game is not held up.
        if (stop.stop_possible()) waitMs = std::min(waitMs, kStopCheckMs);
        pollfd p{sock.fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, waitMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (ready == 0) {
            if (stop.stop_requested())
                return Fail(reply, PingReply::Status::Failed, "stopped: the game is closing");
            continue;
        }
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t n = ::recvfrom(sock.fd, buffer, sizeof buffer, 0,
                                     reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (n < 0) continue;
        std::size_t offset = 0;
        if (sock.raw) {
            // A raw socket hands over the IP header too, and sees every ICMP message of
            // the machine, our own request on loopback included.
            if (n < 1) continue;
            offset = static_cast<std::size_t>(buffer[0] & 0x0F) * 4;
        }
        if (static_cast<std::size_t>(n) < offset + 8) continue;
        const std::uint8_t* icmp = buffer + offset;
        const std::uint16_t gotSequence = static_cast<std::uint16_t>(icmp[6] << 8 | icmp[7]);
        const std::uint16_t gotId = static_cast<std::uint16_t>(icmp[4] << 8 | icmp[5]);
        if (icmp[0] == kDestinationUnreachable && sock.raw)
            return Fail(reply, PingReply::Status::Unreachable, "destination unreachable");
        if (icmp[0] != kEchoReply || gotSequence != sequence) continue;
        // The kernel picks the identifier of a datagram ICMP socket itself.
        if (sock.raw && gotId != id) continue;
        if (from.sin_addr.s_addr != target.sin_addr.s_addr) continue;
        reply.status = PingReply::Status::Success;
        reply.roundTripMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::steady_clock::now() - start)
                                                 .count());
        return reply;
    }
    return Fail(reply, PingReply::Status::TimedOut,
                "no reply within " + std::to_string(timeoutMs) + " ms");
}

void IcmpEcho::PingAsync(std::string address, int timeoutMs, Callback onMainThread) {
    // One thread for every echo of the run, started on the first: an echo lasts at
    // most its time-out, and a thread per echo would cost the asking frame its start.
    static engine::WorkerThread worker("icmp echo");
    worker.Post([queue = engine::MainThreadQueue::Current(), address = std::move(address),
                 timeoutMs, callback = std::move(onMainThread)](std::stop_token stop) {
        PingReply reply = Ping(address, timeoutMs, stop);
        queue->Post([reply = std::move(reply), callback] {
            if (callback) callback(reply);
        });
    });
}

}  // namespace services
