/*
 * Turns a sampled process row and its separately loaded details into ready-made text for the two
 * inspector panels, the clipboard and the quit dialogs. process() gathers its fields in a
 * QVariantMap with the help of parentText(), unknownDetail() and commandText(); copyText() writes
 * a shorter account from the same two sources. The functions keep no state: the current time,
 * login name, energy unit and history length come in as arguments. Details may arrive later than
 * the row, so several fields hold a placeholder until then.
 */
#include "Core/Processes/ProcessInspector.h"

#include "Core/Base/FileName.h"
#include "Core/Base/Fmt.h"
#include "Core/Processes/ProcessCells.h"
#include "Core/Processes/ProcessDetailLoader.h"
#include "Core/Processes/ProcessExplainer.h"

#include <QHash>
#include <QVariantList>

namespace {
using Kind = ProcessDetailInfo::SignatureKind;

QVariantMap pair(const QString& key, const QString& value) {
    return {{"key", key}, {"value", value}};
}

// The age in seconds at `now`, with its fraction: 2500 ms give 2.5. No start time gives nullopt
// rather than zero, so an unknown age isn't mistaken for a process that has just begun.
std::optional<double> runningFor(const ProcessDetailInfo& info, const QDateTime& now) {
    if (!info.startedAt) return std::nullopt;
    return double(info.startedAt->msecsTo(now)) / 1000;
}

// Cuts the name out of a signature text: "Signed by Example (team 42)" becomes "Example". Without
// a team part, what follows the prefix is kept whole.
QString developerName(const QString& signature) {
    QString s = signature;
    s.remove(QStringLiteral("Signed by "));
    const qsizetype team = s.indexOf(QStringLiteral(" (team"));
    return team < 0 ? s : s.left(team);
}

QVariantList connections(const ProcessDetailInfo& info) {
    QVariantList out;
    // mid(0, 12) caps the list at twelve and takes a shorter list as it is. The host falls back to
    // the connection's own name when no remote host is known, and a missing port gives an empty
    // text instead of a bare "port".
    for (const ProcessConnection& c : info.connections.mid(0, 12))
        out << QVariantMap{{"id", c.id()},
                           {"host", c.remoteHost.value_or(c.name)},
                           {"port", c.remotePort ? "port " + *c.remotePort : QString()},
                           {"state", c.state},
                           {"established", c.state.contains(QStringLiteral("ESTABLISH"))}};
    return out;
}
} // namespace

// The order of the tests matters: a known name wins over the number. Without a name, zero and
// negative values are caught first, so that neither is printed as a PID.
QString ProcessInspector::parentText(const ProcessDetailInfo& info) {
    if (info.parentName)
        return FileName::display(*info.parentName) + " (PID " + QString::number(info.parentPid) + ")";
    // On Linux a parent of 0 belongs to the first processes, which the kernel starts itself, so
    // there is no parent process to name.
    if (info.parentPid == 0) return QStringLiteral("the system kernel");
    if (info.parentPid < 0) return QStringLiteral("—");
    return "PID " + QString::number(info.parentPid);
}

// process() falls back to this text when neither the explanation table nor the system kind
// accounts for the process; the signature kind then picks the wording.
QString ProcessInspector::unknownDetail(const ProcessDetailInfo& info) {
    switch (info.signatureKind) {
    case Kind::apple:
        return QStringLiteral(
            "It is signed by Apple, so it came with the system or a system update — it just "
            "isn't in Rurodida's list yet.");
    case Kind::developer:
        return "Made by " + developerName(info.signature) +
               ". If you don't recognise that name, it arrived with an app you installed — check Startup "
               "Items if you're not sure.";
    case Kind::unsignedCode:
        return QStringLiteral(
            "This program isn't signed by an identified developer, which is unusual for the "
            "system. If you didn't install it on purpose, check Startup Items and run the "
            "Malware Check.");
    // This kind covers both a look-up that ended without an answer and one still under way.
    // filesLoaded tells them apart below, so the text changes once the details are in.
    case Kind::unknown:
        break;
    }
    return info.filesLoaded ? QStringLiteral("Rurodida couldn't identify it.")
                            : QStringLiteral("Checking who made it…");
}

// The keys of the map are the same on every call: a missing value becomes an empty text, an empty
// list or a placeholder, while inside "facts" and "resources" the pair is left out.
// ProcessInspectorPanel::update() compares the whole map with the last one to see whether the
// panel reads differently.
QVariantMap ProcessInspector::process(const ProcessRow& row, const ProcessDetailInfo& info,
                                      const Context& c) {
    QVariantMap m;
    m["pidText"] = "PID " + QString::number(row.pid);
    const auto entry = ProcessExplainer::explain(row.name, row.kernelThread);
    // A process the list calls System says so here too, known to the table or not: the badge, the
    // warning under the buttons and this text never disagree.
    const bool system = row.kind == ProcessKind::system;
    // Three cases, tried in turn: a table entry, the system kind, then anything else. whatDetail
    // below has to test in the same order, or the title and the detail would speak of different
    // cases.
    m["whatTitle"] = entry    ? entry->title
                     : system ? QStringLiteral("Part of the system.")
                              : QStringLiteral("Not a built-in system process.");
    m["whatDetail"] = entry    ? entry->detail
                      : system ? QStringLiteral("It runs under a system account or from the system's own "
                                                "folders, so it came with the system — it just isn't in "
                                                "Rurodida's list yet.")
                               : unknownDetail(info);
    // True just for a process the table marks as not safe to quit. One missing from the table
    // gives false even when it is of the system kind; systemNote covers that kind on its own.
    m["notRecommended"] = entry && !entry->safeToQuit;

    QVariantList facts{pair("User", row.user), pair("Parent", parentText(info))};
    // Both facts hang on the same start time, so they appear together or not at all.
    if (info.startedAt) {
        facts << pair("Started", Fmt::clockFull(*info.startedAt));
        facts << pair("Running for", ProcessAge::text(runningFor(info, c.now)));
    }
    if (info.threads >= 1) facts << pair("Threads", QString::number(info.threads));
    facts << pair("Signature", info.signature.isEmpty() ? QStringLiteral("Checking…") : info.signature);
    facts << pair("Path", FileName::displayPath(row.path));
    m["facts"] = facts;

    m["cpuNow"] = QString::asprintf("%.1f%%", row.cpu);
    m["memory"] = ProcessCells::memoryText(row);
    m["energyLabel"] = c.watts ? QStringLiteral("Power") : QStringLiteral("Energy");
    // A negative power shows as a dash, while zero is still formatted as a figure.
    m["energy"] = row.power >= 0 ? Fmt::energy(row.power, c.watts) : QStringLiteral("—");
    // Each value counts as two seconds, so 3 values read as 6 seconds and 90 as 180. With two
    // values or fewer the hint that the chart is filling stands instead.
    m["historyCaption"] = c.historyCount > 2
                              ? "CPU over the last " + QString::number(2 * c.historyCount) + " seconds."
                              : QStringLiteral("The mini chart fills in while this panel is open.");
    QVariantList resources{pair("Total CPU time", ProcessAge::text(row.cpuSeconds))};
    if (row.diskTotal > 0) resources << pair("Disk read + written", Fmt::bytes(row.diskTotal, 1));
    if (row.disk > 0) resources << pair("Disk now", Fmt::rate(row.disk));
    // The sum is tested so that traffic one way is enough; the idle direction is then shown beside
    // it.
    if (row.netDown + row.netUp > 0)
        resources << pair("Network now", "↓ " + Fmt::rate(row.netDown) + "  ↑ " + Fmt::rate(row.netUp));
    m["resources"] = resources;

    m["filesLoaded"] = info.filesLoaded;
    m["connections"] = connections(info);
    // The smaller of 8 and the list's size is taken because moving an iterator past end() is
    // undefined behaviour.
    m["listening"] = QVariantList(info.listening.begin(),
                                  info.listening.begin() + std::min<qsizetype>(8, info.listening.size()));
    QString empty;
    // The note is filled when all three lists are empty, and the owner decides its wording: for
    // another user's process the lists may be empty for lack of permission.
    if (info.connections.isEmpty() && info.listening.isEmpty() && info.openFiles.isEmpty())
        empty =
            row.user != c.loginName
                ? "This process belongs to “" + row.user +
                      "”, and the system only allows Rurodida to list the files and connections of your own "
                      "processes."
                : QStringLiteral("No files or connections open right now.");
    m["emptyNote"] = empty;
    // The heading counts all files, but the list stops at 15. With 20 files, fifteen paths are
    // followed by "…and 5 more"; with exactly 15 that last text stays empty.
    const qsizetype files = info.openFiles.size();
    m["filesHeading"] = files ? "Open files (" + QString::number(files) + ")" : QString();
    QVariantList openFiles;
    for (qsizetype i = 0; i < std::min<qsizetype>(15, files); ++i)
        openFiles << FileName::displayPath(info.openFiles[i]);
    m["openFiles"] = openFiles;
    m["moreFiles"] = files >= 16 ? "…and " + QString::number(files - 15) + " more" : QString();
    m["command"] = commandText(info.arguments);
    m["systemNote"] =
        row.kind == ProcessKind::system
            ? QStringLiteral("This process is part of the system. Quitting it can log you out or "
                             "destabilise the computer, so it may be refused.")
            : QString();
    return m;
}

QString ProcessInspector::commandText(const QStringList& words) {
    QStringList shown;
    for (const QString& w : words) {
        QString s = FileName::display(w);
        // An empty word is quoted too, or it would vanish between two spaces. Inner marks are
        // escaped before the outer pair is added; the other way round the outer marks would be
        // escaped as well. The word say "hi" comes out as "say \"hi\"".
        if (s.isEmpty() || s.contains(QLatin1Char(' ')) || s.contains(QLatin1Char('"')))
            s = QLatin1Char('"') + s.replace(QLatin1Char('"'), QLatin1String("\\\"")) + QLatin1Char('"');
        shown << s;
    }
    return shown.join(QLatin1Char(' '));
}

QString ProcessInspector::copyText(const ProcessRow& row, const ProcessDetailInfo& info,
                                   const QDateTime& now) {
    // Date and age read "unknown" when the start time is missing, where the panel leaves the two
    // facts out.
    const QString started = info.startedAt ? Fmt::clockFull(*info.startedAt) : QStringLiteral("unknown");
    const QString running =
        info.startedAt ? ProcessAge::text(runningFor(info, now)) : QStringLiteral("unknown");
    QStringList lines{
        FileName::display(row.name) + " (PID " + QString::number(row.pid) + ")",
        "Kind: " + row.kindText() + " · User: " + row.user,
        "Path: " + FileName::displayPath(row.path),
        "Started: " + started,
        "Running for: " + running,
        "CPU: " + QString::asprintf("%.1f%%", row.cpu) + " · Memory: " + ProcessCells::memoryText(row),
        "Signature: " + info.signature,
    };
    QString text = lines.join(u'\n');
    // Added just for processes the table knows; unlike process(), there is no fallback text here.
    if (const auto entry = ProcessExplainer::explain(row.name, row.kernelThread))
        text += "\n\n" + entry->title + ": " + entry->detail;
    if (!info.arguments.isEmpty()) text += "\n\nCommand: " + commandText(info.arguments);
    return text;
}

QVariantMap ProcessInspector::group(const AppGroup& g) {
    const qsizetype n = g.processes.size();
    // Members of one name (a panel's several helpers, one display server per display) would be
    // rows alike: each of them carries its process id beside its name.
    QHash<QString, int> named;
    // A first pass counts the names, so the second knows from its first row whether a name is
    // shared. Counting goes by the raw name, not the displayed one.
    for (const ProcessRow& p : g.processes)
        ++named[p.name];
    QVariantList rows;
    for (const ProcessRow& p : g.processes)
        rows << QVariantMap{{"pid", p.pid},
                            {"name", FileName::display(p.name)},
                            {"tell", named.value(p.name) > 1 ? "PID " + QString::number(p.pid) : QString()},
                            {"cpu", QString::asprintf("%.1f%%", p.cpu)},
                            {"memory", ProcessCells::memoryText(p)}};
    // canReveal follows the icon path, the same test by which ProcessInspectorPanel::revealPath()
    // gives up on a group.
    return {{"count", Fmt::count(n, "process", "processes")},
            {"cpu", QString::asprintf("%.1f%%", g.cpu)},
            {"memory", ProcessCells::memoryText(g)},
            {"disk", g.disk > 0 ? Fmt::rate(g.disk) : QStringLiteral("—")},
            {"processes", rows},
            {"canReveal", g.iconPath.has_value()}};
}

QString ProcessInspector::confirmTitle(const QString& name, bool force) {
    return (force ? QStringLiteral("Force quit ") : QStringLiteral("Quit ")) + FileName::display(name) + "?";
}

QString ProcessInspector::confirmDetail(int processes) {
    // Zero and one share the plain wording, so a printed count is at least two and the plural
    // fits.
    if (processes < 2) return QStringLiteral("Unsaved work may be lost.");
    return QString::number(processes) + " processes will close. Unsaved work may be lost.";
}

QString ProcessInspector::confirmButton(bool force) {
    return force ? QStringLiteral("Force Quit") : QStringLiteral("Quit");
}

QString ProcessInspector::processOutcome(ProcessMonitor::KillResult result, const QString& name) {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when KillResult grows.
    switch (result) {
    case ProcessMonitor::KillResult::done:
        return {};
    case ProcessMonitor::KillResult::notPermitted:
        return "“" + FileName::display(name) +
               "” belongs to the system or another user, so it can't be quit from here.";
    case ProcessMonitor::KillResult::failed:
        break;
    }
    return "Couldn't quit “" + FileName::display(name) + "”.";
}

// A group can be refused in part, hence "Some of": ProcessMonitor::quit() goes on to the other
// members after a refusal. Other results read as they do for one process.
QString ProcessInspector::groupOutcome(ProcessMonitor::KillResult result, const QString& name) {
    if (result == ProcessMonitor::KillResult::notPermitted)
        return "Some of “" + FileName::display(name) +
               "” belongs to the system or another user, so it can't be quit from here.";
    return processOutcome(result, name);
}
