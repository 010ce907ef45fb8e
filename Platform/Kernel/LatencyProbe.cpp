/*
 * Times one round trip to a numeric address. probeLatency sends an ICMP echo when the process's
 * groups permit it and otherwise times a TCP connection. Both ways build the address with
 * numericTarget, note the start before sending, and poll with what is left of one limit, so
 * repeated waits do not extend it. An empty result covers an unusable address, a failed call and
 * silence alike.
 */
#include "Platform/Kernel/LatencyProbe.h"

#include "Platform/Kernel/Roots.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr int kPingLimitMs = 900;

struct Target {
    sockaddr_storage addr{};
    socklen_t length = 0;
    int family = AF_UNSPEC;
};

// Host names are not resolved: inet_pton accepts literal addresses only, and an IPv6 address with
// a zone, such as "fe80::1%eth0", is refused too.
std::optional<Target> numericTarget(const QString& host, quint16 port) {
    const QByteArray h = host.toLatin1();
    Target t;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&t.addr);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&t.addr);
    if (inet_pton(AF_INET, h.constData(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        t.length = sizeof(sockaddr_in);
        t.family = AF_INET;
        return t;
    }
    if (inet_pton(AF_INET6, h.constData(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        t.length = sizeof(sockaddr_in6);
        t.family = AF_INET6;
        return t;
    }
    return std::nullopt;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int remainingMs(std::chrono::steady_clock::time_point start, int timeoutMs) {
    // With a limit of 900 and 250 ms gone this gives 650; at 950 ms it is held at 0, because poll
    // takes a negative timeout as waiting forever.
    return std::max(0, timeoutMs - int(millisecondsSince(start)));
}

// Closes the socket on each early return of the probes; the negative result of a failed socket
// call is left alone.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};
} // namespace

bool Platform::pingGroupAdmits(const QByteArray& rangeText, const QList<gid_t>& groups) {
    // simplified turns the kernel's tab into a space, so "0\t100" splits into two fields. Both
    // bounds are inclusive, and a range such as "1 0" admits no group.
    const QList<QByteArray> f = rangeText.simplified().split(' ');
    if (f.size() < 2) return false;
    bool okLow = false, okHigh = false;
    const qint64 low = f[0].toLongLong(&okLow), high = f[1].toLongLong(&okHigh);
    if (!okLow || !okHigh) return false;
    for (gid_t g : groups)
        if (qint64(g) >= low && qint64(g) <= high) return true;
    return false;
}

std::optional<double> Platform::icmpEcho(const QString& host, int timeoutMs) {
    const auto target = numericTarget(host, 0);
    if (!target) return std::nullopt;
    const bool v6 = target->family == AF_INET6;
    Fd fd(::socket(target->family, SOCK_DGRAM | SOCK_CLOEXEC, v6 ? int(IPPROTO_ICMPV6) : int(IPPROTO_ICMP)));
    if (fd.get() < 0) return std::nullopt;
    // The kernel fills in the identifier and the checksum of a datagram echo.
    unsigned char packet[kEchoBytes] = {};
    packet[0] = v6 ? int(ICMP6_ECHO_REQUEST) : int(ICMP_ECHO);
    const quint16 sequence = 1;
    // The sequence goes out in network byte order, high byte first: 1 becomes 0 and 1.
    packet[6] = sequence >> 8;
    packet[7] = sequence & 0xff;
    const auto start = std::chrono::steady_clock::now();
    if (::sendto(fd.get(), packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&target->addr),
                 target->length) < 0)
        return std::nullopt;
    const unsigned char reply = v6 ? int(ICMP6_ECHO_REPLY) : int(ICMP_ECHOREPLY);
    for (;;) {
        pollfd p{fd.get(), POLLIN, 0};
        const int ready = ::poll(&p, 1, remainingMs(start, timeoutMs));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        unsigned char in[256];
        const ssize_t n = ::recv(fd.get(), in, sizeof in, 0);
        // Linux delivers the message to this kind of socket without an IP header, so byte 0 is the
        // ICMP type. A datagram that is short, of another type or of another sequence is dropped,
        // and the wait goes on with the time left.
        if (n >= 8 && in[0] == reply && in[6] == packet[6] && in[7] == packet[7])
            return millisecondsSince(start);
        if (n < 0 && errno != EINTR && errno != EAGAIN) return std::nullopt;
    }
}

std::optional<double> Platform::tcpProbe(const QString& host, quint16 port, int timeoutMs) {
    const auto target = numericTarget(host, port);
    if (!target) return std::nullopt;
    Fd fd(::socket(target->family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return std::nullopt;
    const auto start = std::chrono::steady_clock::now();
    int rc = ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&target->addr), target->length);
    int error = rc == 0 ? 0 : errno;
    // A non-blocking connect usually reports EINPROGRESS. The socket turns writable once the
    // attempt is settled, and SO_ERROR then holds the outcome: 0 when connected, otherwise the
    // errno.
    if (error == EINPROGRESS) {
        for (;;) {
            pollfd p{fd.get(), POLLOUT, 0};
            const int ready = ::poll(&p, 1, remainingMs(start, timeoutMs));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return std::nullopt;
            socklen_t len = sizeof error;
            if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &len) < 0) return std::nullopt;
            break;
        }
    }
    // A refusal is an answer from the host as much as an accepted connection is.
    if (error == 0 || error == ECONNREFUSED) return millisecondsSince(start);
    return std::nullopt;
}

bool Platform::icmpEchoAllowed() {
    // Called with size 0, getgroups only returns the count; a failure is raised to 0 and gives an
    // empty list.
    std::vector<gid_t> groups(size_t(std::max(0, ::getgroups(0, nullptr))));
    const int n = ::getgroups(int(groups.size()), groups.data());
    // The effective group is added by hand because getgroups need not include it.
    QList<gid_t> mine{::getegid()};
    for (int i = 0; i < n; ++i)
        mine << groups[size_t(i)];
    return pingGroupAdmits(readFile(procPath("sys/net/ipv4/ping_group_range"), 256), mine);
}

std::optional<double> Platform::probeLatency(const QString& host) {
    // The choice rests on permission alone: an echo that gets no answer is not tried again over
    // TCP, so a call waits for one limit, not two.
    if (icmpEchoAllowed()) return icmpEcho(host, kPingLimitMs);
    return tcpProbe(host, kProbePort, kPingLimitMs);
}
