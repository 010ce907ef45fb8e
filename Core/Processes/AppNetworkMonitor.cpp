/*
 * Samples cumulative byte counters per process and publishes rates and running totals per app.
 * retain() starts a run when the observer count calls for it; loop() then samples on the run's
 * queue until its token is out of date. Baselines and totals belong to that queue, while the
 * published list and per-pid rates are replaced on the main thread.
 */
#include "Core/Processes/AppNetworkMonitor.h"

#include "Core/Base/SteadyClock.h"
#include "Core/Processes/SamplingRun.h"
#include "Core/Processes/SocketTraffic.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {
// Turns a negative difference or a NaN into 0, so a counter that restarts lower cannot produce a
// negative rate or shrink a total.
double floorZero(double v) {
    return std::isnan(v) || v < 0 ? 0 : v;
}
} // namespace

AppNetworkMonitor::AppNetworkMonitor(QObject* parent) : AppNetworkMonitor(Options{}, parent) {}

AppNetworkMonitor::AppNetworkMonitor(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    if (!m_options.nettop) {
        // One reader is shared by all polls and lives as long as the function that holds it.
        auto traffic = std::make_shared<SocketTraffic>();
        m_options.nettop = [traffic] { return traffic->poll(); };
    }
    if (!m_options.monotonic) m_options.monotonic = [] { return SteadyClock::seconds(); };
    m_run = std::make_unique<SamplingRun>(QStringLiteral("rurodida.nettop"), m_options.sleep);
}

AppNetworkMonitor::~AppNetworkMonitor() {
    // A run still queued behind one that is winding down reads m_run: end both while it is set.
    m_run->finish();
    m_run.reset();
}

int AppNetworkMonitor::observers() const {
    return m_run->observers();
}

int AppNetworkMonitor::generation() const {
    return m_run->generation();
}

void AppNetworkMonitor::retain() {
    if (m_run->retain()) start();
}

void AppNetworkMonitor::release() {
    m_run->release();
}

void AppNetworkMonitor::start() {
    // The new token outdates the one before, so an earlier loop ends at its next check.
    const int token = m_run->advance();
    m_run->queue().async([this, token] { loop(token); });
}

void AppNetworkMonitor::resetRun() {
    m_last.clear();
    m_totals.clear();
    m_totalOrder.clear();
    m_lastTime.reset();
}

void AppNetworkMonitor::loop(int token) {
    // Done here on the queue, not in start(), so it cannot clear the maps while an earlier run is
    // still sampling.
    resetRun();
    // The first sample only sets baselines. A shorter first pause brings the first list after
    // about one second instead of two.
    double pause = 1.0;
    while (m_run->current(token)) {
        sample();
        if (!m_run->pause(pause, token)) break;
        pause = interval;
    }
}

QString AppNetworkMonitor::prettyName(const QString& name) {
    static const QHash<QString, QString> table = {
        {"com.apple.WebKi", "Safari (Web Content)"},
        {"Google Chrome H", "Google Chrome Helper"},
        {"mDNSResponder", "mDNSResponder (DNS)"},
        {"apsd", "apsd (Apple Push)"},
        {"nsurlsessiond", "nsurlsessiond (Background Downloads)"},
    };
    return table.value(name, name);
}

void AppNetworkMonitor::sample() {
    const auto output = m_options.nettop();
    // A failed read keeps the old baselines and time, so the next good sample spreads its bytes
    // over the whole gap.
    if (!output) return;
    const double now = m_options.monotonic();
    const double elapsed = m_lastTime ? now - *m_lastTime : 0;
    struct Aggregate {
        QList<qint32> pids;
        double down = 0, up = 0;
    };
    QHash<QString, Pair> current;
    QHash<QString, Aggregate> aggregate;
    QStringList aggregateOrder;
    QHash<qint32, PidRates> rates;
    for (const QString& line : output->split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(',')) continue;
        const QStringList f = line.split(',');
        if (f.size() < 3) continue;
        const QString& key = f[0];
        QString name = key;
        qint32 pid = 0;
        // Split at the last dot, and only if a number follows: "my.app.412" gives "my.app" with
        // pid 412, while "my.app" stays whole with pid 0.
        const int dot = key.lastIndexOf('.');
        if (dot >= 0 && dot + 1 < key.size()) {
            bool ok = false;
            const qint32 p = key.mid(dot + 1).toInt(&ok);
            if (ok) {
                pid = p;
                name = key.left(dot);
            }
        }
        const double in = floorZero(f[1].toDouble());
        const double out = floorZero(f[2].toDouble());
        current.insert(key, {in, out});
        if (elapsed <= 0) continue;
        const auto last = m_last.constFind(key);
        // A key absent from the last sample counts with its whole counter. For a known one, 1000
        // then 5000 bytes over 2 seconds is 4000 bytes, or 2000 per second.
        const double dDown = last == m_last.constEnd() ? in : floorZero(in - last->down);
        const double dUp = last == m_last.constEnd() ? out : floorZero(out - last->up);
        if (!aggregate.contains(name)) aggregateOrder << name;
        Aggregate& a = aggregate[name];
        a.pids << pid;
        a.down += dDown;
        a.up += dUp;
        if (pid > 0 && (dDown > 0 || dUp > 0)) rates.insert(pid, {dDown / elapsed, dUp / elapsed});
    }
    // Taken before m_lastTime is set below. The first sample leaves here with its baselines stored
    // and nothing published.
    const bool first = !m_lastTime;
    m_last = std::move(current);
    m_lastTime = now;
    if (first) return;
    for (const QString& name : aggregateOrder) {
        if (!m_totals.contains(name)) m_totalOrder << name;
        Pair& t = m_totals[name];
        t.down += aggregate[name].down;
        t.up += aggregate[name].up;
    }
    QList<AppTraffic> list;
    for (const QString& name : m_totalOrder) {
        const Pair& t = m_totals[name];
        if (t.down + t.up <= 0) continue;
        AppTraffic a;
        a.name = prettyName(name);
        const auto agg = aggregate.constFind(name);
        // An app missing from this sample keeps its totals, with zero rates and no pids. If no
        // time has passed, the aggregate is empty, so the divisions by elapsed are not reached.
        if (agg != aggregate.constEnd()) {
            a.pids = agg->pids;
            a.downRate = agg->down / elapsed;
            a.upRate = agg->up / elapsed;
        }
        a.totalDown = t.down;
        a.totalUp = t.up;
        list << a;
    }
    // Busiest now comes first, then the larger total; full ties keep the order in which the names
    // were first seen.
    std::stable_sort(list.begin(), list.end(), [](const AppTraffic& a, const AppTraffic& b) {
        const double ra = a.downRate + a.upRate, rb = b.downRate + b.upRate;
        if (ra != rb) return ra > rb;
        return a.totalDown + a.totalUp > b.totalDown + b.totalUp;
    });
    QPointer<AppNetworkMonitor> self(this);
    SerialQueue::onMain([self, list = std::move(list), rates = std::move(rates)] {
        if (!self) return;
        self->m_apps = list;
        self->m_measured = true;
        emit self->appsChanged();
        // Set after appsChanged, so a slot run directly by that signal still sees the previous
        // per-pid rates; byPidChanged announces the new ones.
        self->m_byPid = rates;
        emit self->byPidChanged();
    });
}

QVariantList AppNetworkMonitor::appsList() const {
    QVariantList out;
    for (const auto& a : m_apps)
        out << QVariant::fromValue(a);
    return out;
}
