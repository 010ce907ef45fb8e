#include "Core/Alerts/PathMonitor.h"

#include "Core/Base/SerialQueue.h"
#include "Platform/Kernel/Roots.h"
#include "Platform/Kernel/SafeFile.h"

#include <QPointer>
#include <QRegularExpression>
#include <QStringList>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr unsigned kRouteUp = 0x0001;     // RTF_UP
constexpr unsigned kRouteReject = 0x0200; // RTF_REJECT
constexpr unsigned kInterfaceUp = 0x1;    // IFF_UP

QString readText(const QString& path) {
    const Platform::FileRead r = Platform::readNamedFile(path, 1 << 20);
    return r.status == Platform::FileRead::read ? QString::fromLatin1(r.bytes) : QString();
}

bool interfaceUpNow(const QString& name) {
    if (name.contains('/') || name.startsWith('.')) return false;
    bool ok = false;
    const unsigned flags =
        readText(Platform::sysPath("class/net/" + name + "/flags")).trimmed().toUInt(&ok, 16);
    return ok && (flags & kInterfaceUp);
}
} // namespace

PathMonitor::PathMonitor(QObject* parent) : QObject(parent) {}

PathMonitor::~PathMonitor() {
    m_stop->store(true);
    // Wakes the listener at once, so going away (at quit) never waits for its next poll.
    if (m_wake >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(m_wake, &one, sizeof one);
    }
    m_queue.reset();
    if (m_wake >= 0) ::close(m_wake);
}

bool PathMonitor::hasDefaultRoute(const QString& route, const QString& ipv6Route,
                                  const std::function<bool(const QString&)>& interfaceUp) {
    const QStringList lines = route.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        if (f.size() < 8) continue;
        bool ok = false;
        const unsigned flags = f[3].toUInt(&ok, 16);
        if (ok && f[1] == "00000000" && f[7] == "00000000" && (flags & kRouteUp) && interfaceUp(f[0]))
            return true;
    }
    for (const QString& line : ipv6Route.split('\n')) {
        const QStringList f = line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        if (f.size() < 10) continue;
        bool ok = false;
        const unsigned flags = f[8].toUInt(&ok, 16);
        if (ok && f[0] == QString(32, '0') && f[1] == "00" && (flags & kRouteUp) && !(flags & kRouteReject) &&
            f[9] != "lo" && interfaceUp(f[9]))
            return true;
    }
    return false;
}

bool PathMonitor::defaultRouteNow() {
    return hasDefaultRoute(readText(Platform::procPath("net/route")),
                           readText(Platform::procPath("net/ipv6_route")), interfaceUpNow);
}

void PathMonitor::start() {
    // The kernel's routes, not Qt's network information backend: that one asks NetworkManager on
    // the main thread and waits for the answer, so a NetworkManager that is slow to answer would
    // hold the whole application.
    listen();
}

void PathMonitor::listen() {
    m_queue = std::make_unique<SerialQueue>(QStringLiteral("rurodida.path"));
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    QPointer<PathMonitor> self(this);
    auto stop = m_stop;
    const int wake = m_wake;
    auto post = [self](bool satisfied) {
        SerialQueue::onMain([self, satisfied] {
            if (self) emit self->updated(satisfied);
        });
    };
    m_queue->async([stop, post, wake] {
        int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
        sockaddr_nl addr{};
        addr.nl_family = AF_NETLINK;
        addr.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            fd = -1;
        }
        bool last = defaultRouteNow();
        post(last);
        if (fd < 0) return;
        char buffer[8192];
        while (!stop->load()) {
            pollfd p[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
            // The wake descriptor ends the wait when the monitor goes away; only without one does
            // the loop look at the stop flag now and then.
            int ready;
            {
                const SerialQueue::Waiting waiting; // for the kernel, which may say nothing for hours
                ready = ::poll(p, wake >= 0 ? 2 : 1, wake >= 0 ? -1 : 1000);
            }
            if (ready <= 0 || !(p[0].revents & POLLIN)) continue;
            if (::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) continue;
            const bool now = defaultRouteNow();
            if (now != last) post(now);
            last = now;
        }
        ::close(fd);
    });
}
