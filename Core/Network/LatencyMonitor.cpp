/*
 * Pings the router and then the public resolver in a repeating loop and keeps a short history of
 * both. retain() hands loop() to the run object together with a token, and loop() goes on for as
 * long as that token is current. The loop does the slow work and posts each cycle's results to the
 * main thread, where publish() alone changes the host and the two lists, so they need no lock. The
 * static ping functions hold no state: they check the address, apply the offline switch and pick
 * the ping tool or the in-process probe.
 */
#include "Core/Network/LatencyMonitor.h"

#include "Core/Base/Shell.h"
#include "Core/Network/NetConnectionDetails.h"
#include "Core/Processes/SamplingRun.h"
#include "Platform/Kernel/LatencyProbe.h"
#include "Platform/Tools/Offline.h"
#include "Platform/Tools/ToolPaths.h"

#include <QDateTime>
#include <QPointer>

namespace {
// Seconds allowed for the ping tool. It outlasts the one-second reply wait in pingArguments(), so
// a missing reply normally ends the tool before this limit does.
constexpr double kPingTimeout = 3;
// Cycles between router lookups. With the 3 s pause, a changed router is noticed after about 30 s
// or a little more.
constexpr int kRouterEvery = 10;

// Drops from the front, so the list stays in time order: the 101st sample pushes out the oldest
// one.
void appendCapped(QList<PingSample>& list, const PingSample& s) {
    list << s;
    if (list.size() > LatencyMonitor::capacity) list.remove(0, list.size() - LatencyMonitor::capacity);
}
} // namespace

LatencyMonitor& LatencyMonitor::shared() {
    static LatencyMonitor* m = new LatencyMonitor;
    return *m;
}

LatencyMonitor::LatencyMonitor(QObject* parent) : LatencyMonitor(Options{}, parent) {}

LatencyMonitor::LatencyMonitor(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    // Only the hooks left empty get a default, so after construction loop() can call ping, router
    // and now without checking them. An empty sleep is passed on to the run as it is.
    if (!m_options.ping) m_options.ping = [](const QString& host) { return ping(host); };
    if (!m_options.router) m_options.router = [] { return NetConnectionDetails::read().router; };
    if (!m_options.now) m_options.now = [] { return QDateTime::currentMSecsSinceEpoch() / 1000.0; };
    m_run = std::make_unique<SamplingRun>(QStringLiteral("rurodida.ping"), m_options.sleep);
}

LatencyMonitor::~LatencyMonitor() {
    // The loop uses m_options through this object, so the run is destroyed while the other members
    // still exist.
    m_run.reset();
}

int LatencyMonitor::observers() const {
    return m_run->observers();
}

int LatencyMonitor::generation() const {
    return m_run->generation();
}

void LatencyMonitor::retain() {
    m_run->hold([this](int token) { loop(token); });
}

void LatencyMonitor::release() {
    m_run->release();
}

LinkStats LatencyMonitor::gatewayStats() const {
    return LinkStats(m_gatewayHost.isEmpty() ? QStringLiteral("your router") : m_gatewayHost, m_gateway);
}

void LatencyMonitor::loop(int token) {
    int cycle = 0;
    QString router;
    while (m_run->current(token)) {
        // True on cycles 0, 10, 20 and so on, so the first pass has a router at once. The default
        // lookup reads all the connection details, which can block on the VPN list, hence not
        // every cycle.
        if (cycle % kRouterEvery == 0) router = m_options.router().value_or(QString());
        ++cycle;
        std::optional<PingSample> gateway;
        // No router means no gateway sample at all, whereas a router that stays silent gives a
        // sample without ms, which the statistics count as lost.
        if (!router.isEmpty()) {
            const double at = m_options.now();
            gateway = PingSample{at, m_options.ping(router)};
        }
        const double at = m_options.now();
        const PingSample internet{at, m_options.ping(publicResolver)};
        // The posted call can run after the monitor is gone; the guarded pointer is then null and
        // the result is dropped.
        QPointer<LatencyMonitor> self(this);
        SerialQueue::onMain([self, router, gateway, internet] {
            if (self) self->publish(router, gateway, internet);
        });
        // A pause that returns false ends the loop without another ping.
        if (!m_run->pause(interval, token)) break;
    }
}

void LatencyMonitor::publish(const QString& router, const std::optional<PingSample>& gateway,
                             const PingSample& internet) {
    m_gatewayHost = router;
    emit gatewayHostChanged();
    if (gateway) {
        appendCapped(m_gateway, *gateway);
        emit gatewayChanged();
    }
    appendCapped(m_internet, internet);
    emit internetChanged();
}

QStringList LatencyMonitor::pingArguments(const QString& host) {
    // The reply wait is in seconds here; "--" ends the options before the address.
    return {"-n", "-c", "1", "-W", "1", "--", host};
}

// Reads digits and dots after the marker: "time=12.3 ms" gives 12.3. Output without the marker, or
// with no number right behind it, counts as no reply, because converting an empty text fails.
std::optional<double> LatencyMonitor::parsePingOutput(const QString& output) {
    const int at = output.indexOf(QLatin1String("time="));
    if (at < 0) return std::nullopt;
    int end = at + 5;
    while (end < output.size() && (output[end].isDigit() || output[end] == '.'))
        ++end;
    bool ok = false;
    const double ms = output.mid(at + 5, end - at - 5).toDouble(&ok);
    return ok ? std::optional(ms) : std::nullopt;
}

std::optional<double> LatencyMonitor::ping(const QString& host) {
    PingTools tools;
    tools.tool = Platform::toolPath(QStringLiteral("/sbin/ping"));
    tools.run = [](const QString& tool, const QStringList& args) {
        return Shell::run(tool, args, false, kPingTimeout);
    };
    tools.probe = [](const QString& target) { return Platform::probeLatency(target); };
    return ping(host, tools);
}

QString LatencyMonitor::probeNote() {
    PingTools tools;
    tools.tool = Platform::toolPath(QStringLiteral("/sbin/ping"));
    return probeNote(tools, Platform::icmpEchoAllowed());
}

// Tests the tool first, as ping() does, so the footnote describes the method that is really used.
QString LatencyMonitor::probeNote(const PingTools& tools, bool icmpAllowed) {
    const QString meaning = QStringLiteral(
        " Ping time is how long a round trip takes; jitter is how much it wobbles. Both matter more than "
        "raw speed for video calls.");
    const QString whileOpen = QStringLiteral(" and only run while this screen is open.");
    // The ping tool's echo carries 56 bytes of data after its 8-byte header.
    if (Platform::hasTool(tools.tool))
        return QStringLiteral("Pings are tiny (64 bytes)") + whileOpen + meaning;
    if (icmpAllowed)
        return QStringLiteral("Pings are tiny (%1 bytes)").arg(Platform::kEchoBytes) + whileOpen + meaning;
    return QStringLiteral("Each ping is a connection attempt to port %1 that sends no data, and pings only "
                          "run while this screen is open.")
               .arg(Platform::kProbePort) +
           meaning;
}

std::optional<double> LatencyMonitor::ping(const QString& host, const PingTools& tools) {
    if (!Platform::isNumericHost(host)) return std::nullopt;
    // The swap comes before the choice of method, so the tool and the probe both get the loopback
    // target when offline.
    const QString target = Platform::reachableTarget(host);
    if (Platform::hasTool(tools.tool)) return parsePingOutput(tools.run(tools.tool, pingArguments(target)));
    return tools.probe(target);
}
