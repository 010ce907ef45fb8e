// The sampler's steps on its queue: one sample of every process, the ended-process tracker and
// the grouping into apps.
#include "Core/Processes/ProcessMonitor.h"

#include "Core/Base/SerialQueue.h"
#include "Core/Processes/ProcessRules.h"

#include <QPointer>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {
// The tools this program runs itself: their coming and going is no news.
const QSet<QString> kToolNames = {"ps",  "nettop", "lsof",   "grep",  "awk",
                                  "sed", "top",    "sysctl", "ioreg", "ss"};
// Above this many entries m_peaks is swept of processes that are no longer live; up to it, their
// peaks stay.
constexpr qsizetype kPeakLimit = 4000;

// A counter that went backwards, or 0 over 0, gives 0. A positive delta over a zero span would
// still give infinity, so the caller checks elapsed first.
double rate(double delta, double elapsed) {
    const double r = delta / elapsed;
    return std::isnan(r) || r < 0 ? 0 : r;
}

// None means the last sample did not have the process, which is different from a counter that
// stood at 0: without a base there is no rate.
template <class T> std::optional<T> previous(const QHash<ProcessKey, T>& table, const ProcessKey& k) {
    const auto it = table.constFind(k);
    return it == table.constEnd() ? std::nullopt : std::optional<T>(*it);
}
} // namespace

// Builds one row per process with rates against the last sample's tables, replaces those tables,
// runs the tracker and the grouping over the rows, and posts the result to the main thread.
void ProcessMonitor::sample() {
    // A failed listing returns before any state changes, so the tables and their time still belong
    // together: the next good sample's rates span the longer gap, and no process is taken for
    // ended.
    const auto listed = m_options.list();
    // A listing with no process in it is a failed one: nothing learnt, nothing published.
    if (!listed || listed->isEmpty()) return;
    const QDateTime now = m_options.clock();
    const double mono = m_options.monotonic();
    const double elapsed = m_lastTime ? mono - *m_lastTime : 0;
    // The wakeup term below divides without checking elapsed, so its divisor is kept at a
    // millisecond or more.
    const double wakeDivisor = std::max(0.001, elapsed);
    const double cores = CPUScale::cores();
    const auto claims = m_apps.resolve(*listed);

    // Filled from this listing alone, so that replacing the old tables also drops the processes
    // that are gone.
    QHash<ProcessKey, double> cpuTable;
    QHash<ProcessKey, quint64> energyTable, wakeTable, diskTable;
    cpuTable.reserve(listed->size());
    for (auto* table : {&energyTable, &wakeTable, &diskTable})
        table->reserve(listed->size());
    QList<ProcessRow> rows;
    rows.reserve(listed->size());
    for (const Platform::ProcessEntry& e : *listed) {
        const ProcessKey key{e.pid, e.startTicks};
        ProcessRow row;
        row.pid = e.pid;
        row.startTicks = e.startTicks;
        row.cpuSeconds = e.cpuSeconds;
        cpuTable.insert(key, e.cpuSeconds);
        double cpuPercent = 0;
        // Percent of one core: 1.5 CPU seconds gained over 2 s make 75. The row's cpu is this over
        // the core count, 18.75 with 4 cores, while the power score uses the undivided value.
        if (const auto last = previous(m_lastCPU, key); last && elapsed > 0)
            cpuPercent = rate(e.cpuSeconds - *last, elapsed) * 100;
        row.memory = e.resident;
        if (const auto res = m_options.resources(e)) {
            energyTable.insert(key, res->energy);
            diskTable.insert(key, res->disk);
            wakeTable.insert(key, res->wakeups);
            row.diskTotal = double(res->disk);
            // The counters are unsigned, so one that fell would wrap to a huge difference; it is
            // left without a rate for this sample.
            if (const auto last = previous(m_lastDisk, key); last && *last <= res->disk && elapsed > 0)
                row.disk = double(res->disk - *last) / elapsed;
            // Nothing in the sampling steps clears this again. Once any process has reported
            // energy, a process reporting 0 gets 0 watts and not a score in another unit.
            if (res->energy != 0) m_sawBilledEnergy = true;
            if (res->energy != 0 || m_sawBilledEnergy) {
                const auto last = previous(m_lastEnergy, key);
                // Nanojoules to watts: 6e9 more over 2 s is 6 joules over 2 s, so 3 W.
                row.power = last && elapsed > 0 && res->energy >= *last
                                ? double(res->energy - *last) / 1e9 / elapsed
                                : 0;
            } else {
                const auto last = previous(m_lastWakeups, key);
                const double wakeDelta = last && *last <= res->wakeups ? double(res->wakeups - *last) : 0;
                // Without energy figures, power is a score: the CPU percentage plus one point for
                // each 50 wakeups a second. At 10 percent, 200 wakeups over 2 s give 10 + 100 / 50
                // = 12.
                row.power = cpuPercent + wakeDelta / wakeDivisor / 50;
            }
        } else {
            // -1 marks a process that was not measured, since a CPU percentage cannot stand among
            // watts. group() leaves negative values out of its sums.
            row.power = m_sawBilledEnergy ? -1 : cpuPercent;
        }
        row.threads = e.threads;
        row.kernelThread = e.kernelThread;
        row.zombie = e.zombie;
        // A start never changes; made once per process. It is kept in universal time: a local
        // time costs a time-zone lookup each time it is made or read, and the screens convert to
        // local time only what they show.
        if (const auto live = m_liveInfo.constFind(key); live != m_liveInfo.constEnd() && live->started)
            row.startedAt = live->started;
        else if (e.startedAt)
            row.startedAt =
                QDateTime::fromMSecsSinceEpoch(qint64(std::llround(*e.startedAt * 1000)), Qt::UTC);
        row.path = e.path;
        const auto claim = claims.value(e.pid);
        row.appBundlePath = claim.bundle;
        // A process nobody else answers for names itself, which group() takes as the sign to place
        // it by its own bundle or pid.
        row.responsiblePid = claim.responsible > 0 ? claim.responsible : e.pid;
        row.uid = e.uid;
        row.user = e.user;
        row.ppid = e.ppid;
        row.name = displayName(row.path, row.appBundlePath);
        if (!row.appBundlePath && !e.kernelThread) {
            // A script is known by its own name, not its interpreter's; asked once per program.
            const auto live = m_liveInfo.constFind(key);
            // A process can replace its program and keep its pid and start, so the remembered name
            // holds only while the path is the same.
            if (live != m_liveInfo.constEnd() && live->path == row.path)
                row.name = live->name;
            else if (const auto script = scriptOf(e))
                row.name = *script;
        }
        row.kind = ProcessRules::kind(row.path, row.uid, row.user, row.appBundlePath.has_value(), m_ownUid,
                                      ProcessRules::terminalUser(e, m_ownUid));
        row.cpu = cpuPercent / cores;
        rows << row;
    }
    // Replaced only after the loop, because every row reads its previous values from the old
    // tables.
    m_lastCPU = std::move(cpuTable);
    m_lastEnergy = std::move(energyTable);
    m_lastWakeups = std::move(wakeTable);
    m_lastDisk = std::move(diskTable);
    // Read before the time is stored. The first sample has nothing to compute rates against, so it
    // fills the tables and the tracker but publishes nothing.
    const bool first = !m_lastTime;
    m_lastTime = mono;
    const QList<EndedProcess> ended = trackEnded(rows, now, !first);
    if (first) return;

    Publication p{rows, group(rows), ended, elapsed, m_sawBilledEnergy, now};
    // The main thread gets its own copy of the results and so needs none of the queue's sampling
    // state. The guarded pointer is checked there, so a call that arrives after the monitor is
    // gone does nothing.
    QPointer<ProcessMonitor> self(this);
    SerialQueue::onMain([self, p = std::move(p)] {
        if (self) self->publish(p);
    });
}

// Stamps each listed process with the new sample number, then sweeps out the entries with an older
// stamp. The rows must be the complete listing, as whatever is missing counts as ended. With
// detect off, ended entries are still removed but leave no record.
QList<EndedProcess> ProcessMonitor::trackEnded(const QList<ProcessRow>& rows, const QDateTime& now,
                                               bool detect) {
    // What is known of each live process is kept in place: a sample updates it, and a process no
    // sample lists any more has ended.
    const quint64 sample = ++m_samples;
    for (const auto& r : rows) {
        const ProcessKey key{r.pid, r.startTicks};
        Peak& peak = m_peaks[key];
        peak.cpu = std::max(peak.cpu, r.cpu);
        peak.mem = std::max(peak.mem, r.memory);
        LiveInfo& info = m_liveInfo[key];
        info.pid = r.pid;
        // An ended process's listing no longer tells what it ran.
        if (!r.zombie || info.name.isEmpty()) {
            info.name = r.name;
            info.path = r.path;
        }
        info.user = r.user;
        // The first known bundle and start are kept, so a later listing that lacks them does not
        // erase them.
        if (!info.bundle) info.bundle = r.appBundlePath;
        if (!info.started) info.started = r.startedAt;
        info.wasApp = info.wasApp || r.appBundlePath.has_value();
        info.peakCPU = peak.cpu;
        info.seen = sample;
    }
    QList<EndedProcess> ended;
    const qint64 nowMSecs = now.toMSecsSinceEpoch();
    for (auto it = m_liveInfo.begin(); it != m_liveInfo.end();) {
        if (it->seen == sample) {
            ++it;
            continue;
        }
        const LiveInfo& info = *it;
        const Peak peak = m_peaks.value(it.key());
        // A process whose start is unknown never counts as long-running.
        const bool ranLong =
            info.started && double(nowMSecs - info.started->toMSecsSinceEpoch()) / 1000.0 > 10;
        // Small, brief processes leave no record: one without a bundle that peaked at 0.2 CPU and
        // 5 MB is dropped after 3 s but recorded after 11 s.
        if (detect && !kToolNames.contains(info.name) &&
            (info.wasApp || info.peakCPU > 0.5 || peak.mem > 20'000'000 || ranLong)) {
            EndedProcess e;
            e.id = QUuid::createUuid();
            e.pid = info.pid;
            e.name = info.name;
            e.path = info.path;
            e.user = info.user;
            e.bundlePath = info.bundle;
            e.startedAt = info.started;
            e.endedAt = now;
            e.peakCPU = peak.cpu;
            e.peakMemory = peak.mem;
            ended << e;
        }
        // The erase comes last because info refers into this entry. It returns the next position,
        // so this branch must not advance the iterator itself.
        it = m_liveInfo.erase(it);
    }
    if (m_peaks.size() > kPeakLimit) {
        // Live processes keep their peaks whatever the table's size, so it can stay above the
        // limit after a sweep.
        for (auto it = m_peaks.begin(); it != m_peaks.end();)
            it = m_liveInfo.contains(it.key()) ? std::next(it) : m_peaks.erase(it);
    }
    // All share one end time; a stable sort keeps the tracker's order among them.
    std::stable_sort(ended.begin(), ended.end(),
                     [](const EndedProcess& a, const EndedProcess& b) { return a.endedAt < b.endedAt; });
    return ended;
}

// The first pass files each row's index under one key (a bundle, the kernel group or a single pid)
// and picks a leader for each key; the second builds the groups. Every key that enters order also
// gets a leader, which the lookup in the second pass relies on.
QList<AppGroup> ProcessMonitor::group(const QList<ProcessRow>& rows) {
    QHash<qint32, int> index;
    index.reserve(rows.size());
    // If a pid is listed twice, the first row stands for it.
    for (int i = 0; i < rows.size(); ++i)
        if (!index.contains(rows[i].pid)) index.insert(rows[i].pid, i);
    QHash<QString, QList<int>> members;
    QHash<QString, int> leaders;
    members.reserve(rows.size());
    leaders.reserve(rows.size());
    // The hashes have no useful order, so this list keeps the groups in the order their first
    // member was listed.
    QStringList order;
    order.reserve(rows.size());
    auto add = [&](const QString& key, int i) {
        auto it = members.find(key);
        if (it == members.end()) {
            order << key;
            it = members.insert(key, {});
        }
        it->append(i);
    };
    for (int i = 0; i < rows.size(); ++i) {
        const ProcessRow& row = rows[i];
        const int resp = index.value(row.responsiblePid, -1);
        // A responsible process that is not listed, or is the row itself, decides nothing, and the
        // row is placed on its own below.
        if (resp >= 0 && resp != i) {
            // The responsible process's bundle wins over the row's own, so a helper with a bundle
            // of its own is still counted under the app that answers for it.
            const auto& bundle = rows[resp].appBundlePath ? rows[resp].appBundlePath : row.appBundlePath;
            if (bundle) {
                const auto leader = leaders.constFind(*bundle);
                // A leader that belongs to the bundle itself keeps its place; one that only stood
                // in for it gives way to this responsible process.
                if (leader == leaders.constEnd() || rows[*leader].appBundlePath != *bundle)
                    leaders.insert(*bundle, resp);
                add(*bundle, i);
                continue;
            }
        }
        if (row.kernelThread) {
            // The kernel's threads are one part of the system, not an app each: one group, led by
            // the thread that starts the others when it is listed.
            const QString key = QString::fromLatin1(kKernelGroup);
            if (!leaders.contains(key) || row.ppid == 0) leaders.insert(key, i);
            add(key, i);
        } else if (row.appBundlePath) {
            const QString& key = *row.appBundlePath;
            // The first member leads until the bundle's main executable turns up, wherever that is
            // in the listing.
            if (!leaders.contains(key) || m_apps.isMainExecutable(key, row.path)) leaders.insert(key, i);
            add(key, i);
        } else {
            // The prefix is read back in the second pass, where it tells a single process from a
            // bundle.
            const QString key = "pid:" + QString::number(row.pid);
            leaders.insert(key, i);
            add(key, i);
        }
    }
    QList<AppGroup> out;
    out.reserve(order.size());
    for (const QString& key : order) {
        const ProcessRow& leader = rows[leaders.value(key)];
        AppGroup g;
        g.id = key;
        if (key == QLatin1String(kKernelGroup)) {
            g.name = QStringLiteral("Kernel");
        } else if (key.startsWith(QLatin1String("pid:"))) {
            g.name = leader.name;
        } else {
            g.name = bundleName(key);
            g.iconPath = key;
        }
        bool measured = false;
        double power = 0;
        const QList<int>& member = *members.constFind(key);
        g.processes.reserve(member.size());
        for (int i : member) {
            const ProcessRow& r = rows[i];
            g.cpu += r.cpu;
            g.memory += r.memory;
            g.disk += r.disk;
            // Unmeasured rows are left out: 2, -1 and 3 add up to 5. A group with no measured row
            // gets -1, so that it does not pass for one that uses nothing.
            if (r.power >= 0) {
                power += r.power;
                measured = true;
            }
            g.processes << r;
        }
        g.power = measured ? power : -1;
        // Busiest first, with equal rows kept in listing order. Only the group's copies move, so
        // the row indexes stay valid, and mainPid comes from the leader and not from the first
        // process here.
        if (g.processes.size() > 1)
            std::stable_sort(g.processes.begin(), g.processes.end(),
                             [](const ProcessRow& a, const ProcessRow& b) { return a.cpu > b.cpu; });
        g.mainPid = leader.pid;
        g.user = leader.user;
        out << g;
    }
    return out;
}

std::optional<QString> ProcessMonitor::scriptOf(const Platform::ProcessEntry& e) const {
    // Checked first, so that arguments are fetched for interpreters alone.
    if (!ProcessRules::isInterpreter(e.path)) return std::nullopt;
    return ProcessRules::scriptName(e.path, m_options.apps.arguments(e.pid));
}

QString ProcessMonitor::displayName(const QString& path, const std::optional<QString>& bundle) {
    // Only the main executable takes the app's name; other programs of the bundle keep their file
    // names and can be told apart from it.
    if (bundle && m_apps.isMainExecutable(*bundle, path)) return bundleName(*bundle);
    return ProcessRules::baseName(path);
}

QString ProcessMonitor::bundleName(const QString& bundle) {
    auto it = m_nameCache.constFind(bundle);
    if (it != m_nameCache.constEnd()) return *it;
    QString name = m_apps.name(bundle);
    // Without a name from the resolver the file name serves, less its 8-character ending:
    // "/a/org.example.Tool.desktop" becomes "org.example.Tool". This fallback is cached too, so
    // the resolver is not asked again while the entry stays.
    if (name.isEmpty()) {
        name = ProcessRules::baseName(bundle);
        if (name.endsWith(QLatin1String(".desktop"))) name.chop(8);
    }
    m_nameCache.insert(bundle, name);
    return name;
}
