/*
 * Samples the processes on a background queue while there are observers, publishes the results as
 * properties with signals, and sends quit signals. retain() starts loop() through m_run, and the
 * loop samples and pauses until its token is no longer current; backgroundSample() takes a single
 * sample when nobody observes. publish() hands a finished sample to the consumers first and then
 * to the properties. withDefaults() fills the options a caller leaves empty with the real system's
 * sources.
 */
#include "Core/Processes/ProcessMonitor.h"

#include "Core/Base/SteadyClock.h"
#include "Core/Processes/SamplingRun.h"
#include "Platform/Kernel/ProcessSignals.h"
#include "Platform/Kernel/Roots.h"

#include <QPointer>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {
template <class T> QVariantList variants(const QList<T>& list) {
    QVariantList out;
    out.reserve(list.size());
    for (const T& v : list)
        out << QVariant::fromValue(v);
    return out;
}

ProcessMonitor::Options withDefaults(ProcessMonitor::Options o) {
    if (!o.list) {
        // The list and idle functions share one table, which lives as long as either holds it.
        // With a list of the caller's own, no idle function is added, as there is no table here to
        // release.
        auto table = std::make_shared<Platform::ProcessTable>();
        o.list = [table] { return table->list(); };
        if (!o.idle) o.idle = [table] { table->releaseHeld(); };
    }
    if (!o.resources) {
        // Just the disk figure is known here, so the other two are zero; an entry without one
        // gives nullopt rather than a false zero.
        o.resources = [](const Platform::ProcessEntry& e) -> std::optional<ProcessMonitor::Resources> {
            if (!e.diskBytes) return std::nullopt;
            return ProcessMonitor::Resources{0, *e.diskBytes, 0};
        };
    }
    if (!o.apps.arguments) {
        o.apps.arguments = [](qint32 pid) {
            QStringList argv;
            for (const QByteArray& a : Platform::commandLine(Platform::procRoot(), pid).split('\0'))
                argv << QString::fromUtf8(a);
            // Linux ends each argument with a NUL, so "a\0b\0" splits into a, b and an empty
            // piece. Dropping one piece, not all empty ones, keeps a real empty last argument; an
            // empty command line gives an empty list.
            if (!argv.isEmpty() && argv.last().isEmpty()) argv.removeLast();
            return argv;
        };
    }
    if (!o.clock) o.clock = [] { return QDateTime::currentDateTime(); };
    if (!o.monotonic) o.monotonic = [] { return SteadyClock::seconds(); };
    return o;
}

ProcessMonitor::KillResult resultOf(int error) {
    // The number is an errno value, with 0 for success. EPERM is kept apart because it gets its
    // own message.
    if (error == 0) return ProcessMonitor::KillResult::done;
    return error == EPERM ? ProcessMonitor::KillResult::notPermitted : ProcessMonitor::KillResult::failed;
}
} // namespace

ProcessMonitor::ProcessMonitor(QObject* parent) : ProcessMonitor(Options{}, parent) {}

ProcessMonitor::ProcessMonitor(Options options, QObject* parent)
    : QObject(parent), m_options(withDefaults(std::move(options))), m_apps(m_options.apps),
      m_ownUid(m_options.ownUid.value_or(qint64(::getuid()))),
      m_run(std::make_unique<SamplingRun>(QStringLiteral("rurodida.processes"), m_options.sleep)) {}

ProcessMonitor::~ProcessMonitor() {
    // A run still queued behind one that is winding down reads m_run: end both while it is set.
    m_run->finish();
    m_run.reset();
}

int ProcessMonitor::observers() const {
    return m_run->observers();
}

int ProcessMonitor::generation() const {
    return m_run->generation();
}

void ProcessMonitor::retain() {
    if (m_run->retain()) start();
}

void ProcessMonitor::release() {
    m_run->release();
}

void ProcessMonitor::start() {
    // The new token sets this run apart from earlier ones; loop() passes it to each check and
    // pause.
    const int token = m_run->advance();
    // The queue lives and dies with the monitor, which waits for it: `this` outlives the task.
    m_run->queue().async([this, token] { loop(token); });
}

void ProcessMonitor::backgroundSample() {
    // With observers present the loop is already sampling, so an extra sample is left out.
    if (m_run->observers() != 0) return;
    m_run->queue().async([this] {
        sample();
        if (m_options.idle) m_options.idle();
    });
}

void ProcessMonitor::nudge() {
    if (m_run->observers() > 0) m_run->nudge();
}

void ProcessMonitor::loop(int token) {
    // The first rates come half a second after the first sample; then every interval, in step
    // with the nudges when they come.
    if (m_run->current(token)) {
        sample();
        bool more = m_run->pause(0.5, token);
        while (more) {
            sample();
            more = m_run->pauseForNudge(interval, token);
        }
    }
    // Reached on every way out, also when the token was stale from the start, so the next run
    // begins without an old sample time and held resources are let go.
    m_lastTime.reset();
    if (m_options.idle) m_options.idle();
}

void ProcessMonitor::publish(const Publication& p) {
    if (m_consumers.evaluateApps) m_consumers.evaluateApps(p.groups, p.elapsed);
    if (m_consumers.recordApps) {
        // The usage history is of apps: the kernel's own threads are none.
        QList<AppGroup> apps;
        apps.reserve(p.groups.size());
        for (const AppGroup& g : p.groups)
            if (g.id != QLatin1String(kKernelGroup)) apps << g;
        m_consumers.recordApps(apps, p.elapsed);
    }
    // The unit is set ahead of rows and groups, so a slot answering their signals already reads
    // the right one. Each signal follows its own member, and lastUpdateChanged comes last, when
    // the rest is in place.
    m_energyInWatts = p.watts;
    emit energyInWattsChanged();
    m_rows = p.rows;
    emit rowsChanged();
    m_groups = p.groups;
    emit groupsChanged();
    if (!p.ended.isEmpty()) {
        // A PID that ends again replaces its older entry, so the list holds no entry from before
        // with the same PID as a new one.
        QSet<qint32> pids;
        for (const auto& e : p.ended)
            pids.insert(e.pid);
        QList<EndedProcess> next;
        for (const auto& e : m_recentlyEnded)
            if (!pids.contains(e.pid)) next << e;
        next << p.ended;
        // New entries are at the end, so the oldest go first: of 203, mid(3) drops the first
        // three.
        if (next.size() > 200) next = next.mid(next.size() - 200);
        m_recentlyEnded = next;
        emit recentlyEndedChanged();
    }
    m_lastUpdate = p.now;
    emit lastUpdateChanged();
}

std::optional<QDateTime> ProcessMonitor::startTime(qint32 pid) {
    const auto s = Platform::processStart(Platform::procRoot(), pid);
    if (!s) return std::nullopt;
    // Seconds since the epoch become milliseconds before the cast, which keeps the fraction down
    // to a millisecond.
    return QDateTime::fromMSecsSinceEpoch(qint64(s->seconds * 1000));
}

ProcessMonitor::KillResult ProcessMonitor::quit(qint32 pid, bool force, std::optional<quint64> startTicks,
                                                const Signaller& signaller) {
    // Nothing here looks applications up to ask them politely: a quit is the termination signal.
    const int sig = force ? SIGKILL : SIGTERM;
    const int error =
        signaller ? signaller(pid, sig, startTicks) : Platform::signalProcess(pid, sig, startTicks);
    return resultOf(error);
}

ProcessMonitor::KillResult ProcessMonitor::quit(const AppGroup& group, bool force,
                                                const Signaller& signaller) {
    // The loop doesn't stop at a failure: the remaining members are still signalled. The last
    // result other than done is returned, so done, notPermitted, done gives notPermitted; an empty
    // group gives done.
    KillResult result = KillResult::done;
    for (const ProcessRow& row : group.processes) {
        // Zero start ticks count as unknown and are passed on as nullopt, not as a start time of
        // zero.
        const KillResult r =
            quit(row.pid, force, row.startTicks ? std::optional(row.startTicks) : std::nullopt, signaller);
        if (r != KillResult::done) result = r;
    }
    return result;
}

QVariantList ProcessMonitor::rowsList() const {
    return variants(m_rows);
}
QVariantList ProcessMonitor::groupsList() const {
    return variants(m_groups);
}
QVariantList ProcessMonitor::recentlyEndedList() const {
    return variants(m_recentlyEnded);
}
