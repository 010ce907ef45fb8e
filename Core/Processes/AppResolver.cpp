/*
 * Works out which desktop entry each running process belongs to. refresh() reloads the entries
 * when their stamp changes and indexes them by id, file and program. resolve() then makes two
 * passes: processes in an app's cgroup unit are grouped under one main process, and the rest are
 * matched by program path and fixed arguments. A claim names either the entry's file or the pid of
 * the responsible process.
 */
#include "Core/Processes/AppResolver.h"

#include "Core/Processes/ProcessRules.h"

#include <QRegularExpression>

namespace {
// Undoes the unit name escapes: "my\x2dapp" becomes "my-app". Text between the matches is copied
// as it is.
QString unescapeUnit(QString s) {
    static const QRegularExpression hex(R"(\\x([0-9a-fA-F]{2}))");
    QString out;
    int last = 0;
    auto it = hex.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        out += QChar(m.captured(1).toInt(nullptr, 16));
        last = m.capturedEnd();
    }
    return out + s.mid(last);
}

// argv[0] is the program itself, so the fixed arguments are compared from argv[1] on. Further
// arguments are allowed: fixed "--mail" matches "prog --mail file", but not "prog file --mail".
bool argumentsFollow(const QStringList& fixed, const QStringList& argv) {
    if (argv.size() < fixed.size() + 1) return false;
    for (int i = 0; i < fixed.size(); ++i)
        if (argv[i + 1] != fixed[i]) return false;
    return true;
}
} // namespace

AppResolver::AppResolver(Options options) : m_options(std::move(options)) {
    if (!m_options.entries) m_options.entries = [] { return Platform::desktopEntries(); };
    // Entries change when software is installed or removed, which changes their folders: those
    // are looked at on every sample, the entries read (each program looked up in PATH) only then.
    if (!m_options.stamp) m_options.stamp = [] { return Platform::applicationDirsStamp(); };
}

// Gives the entry ids a unit name may stand for, the likeliest reading first. An empty list means
// it is not an app unit of a known form.
QStringList AppResolver::unitIds(const QString& cgroupPath) {
    QString unit = cgroupPath.mid(cgroupPath.lastIndexOf('/') + 1);
    if (!unit.startsWith(QLatin1String("app-"))) return {};
    QString r = unit.mid(4);
    if (r.endsWith(QLatin1String(".scope"))) {
        r.chop(6);
        const int dash = r.lastIndexOf('-');
        bool numbered = false;
        // A scope must end in a dash and a number, which is cut off. Without them the name is
        // rejected, not guessed at.
        if (dash > 0) r.mid(dash + 1).toULongLong(&numbered);
        if (!numbered) return {};
        r.truncate(dash);
    } else if (r.endsWith(QLatin1String(".service"))) {
        r.chop(8);
        const int at = r.indexOf('@');
        if (at >= 0) r.truncate(at);
    } else if (r.endsWith(QLatin1String(".slice"))) {
        r.chop(6);
    } else {
        return {};
    }
    if (r.isEmpty()) return {};
    // Unescaping waits until the ends are cut, and the split below works on the escaped text.
    // "gnome-org.example.App" gives itself and then "org.example.App".
    QStringList ids{unescapeUnit(r)};
    // A launcher's name may come first ("app-gnome-org.example.App-12.scope"); the id's own
    // dashes are escaped, so the first plain dash ends it.
    const int dash = r.indexOf('-');
    if (dash > 0 && dash + 1 < r.size()) ids << unescapeUnit(r.mid(dash + 1));
    return ids;
}

bool AppResolver::isLauncher(const QString& program) {
    static const QStringList names = {
        "sh",   "bash",       "dash",    "zsh",      "fish",     "env",        "perl",   "ruby",  "java",
        "node", "nodejs",     "flatpak", "snap",     "gjs",      "mono",       "dotnet", "wine",  "xdg-open",
        "gio",  "gtk-launch", "python",  "electron", "exo-open", "kioclient5", "sudo",   "pkexec"};
    const QString base = ProcessRules::baseName(program);
    // The prefix test also covers versioned names such as "python3.12".
    return base.startsWith(QLatin1String("python")) || names.contains(base);
}

void AppResolver::refresh() {
    QByteArray stamp = m_options.stamp();
    // The indexes hold positions in m_entries, so list and indexes are replaced together; with an
    // unchanged stamp all of them stay valid.
    if (m_loadedStamp == stamp) return;
    m_loadedStamp = std::move(stamp);
    m_entries = m_options.entries();
    m_byId.clear();
    m_byFile.clear();
    m_byProgram.clear();
    for (int i = 0; i < m_entries.size(); ++i) {
        const auto& e = m_entries[i];
        m_byId.insert(e.id, i);
        m_byFile.insert(e.file, i);
        // Launchers are left out because their path says nothing about the app: an entry run
        // through "sh" would claim every shell. Such an entry can still be found by its id through
        // a unit.
        if (e.shown && !e.program.isEmpty() && !isLauncher(e.program)) m_byProgram.insert(e.program, i);
    }
}

QHash<qint32, AppResolver::Claim> AppResolver::resolve(const QList<Platform::ProcessEntry>& processes) {
    refresh();
    QHash<qint32, Claim> claims;
    // Members of each app unit, in listing order, with the entry the unit names.
    QHash<QString, QList<int>> units;
    QHash<QString, int> unitEntry;
    QList<bool> inUnit(processes.size(), false);
    for (int i = 0; i < processes.size(); ++i) {
        const auto& p = processes[i];
        if (p.kernelThread || p.cgroup.isEmpty()) continue;
        if (!unitEntry.contains(p.cgroup)) {
            int found = -1;
            for (const QString& id : unitIds(p.cgroup)) {
                if (m_byId.contains(id)) {
                    found = m_byId.value(id);
                    break;
                }
            }
            // A unit that names no known entry leaves its processes unmarked, so the second pass
            // can still match them by program.
            if (found < 0) continue;
            unitEntry.insert(p.cgroup, found);
        }
        units[p.cgroup] << i;
        inUnit[i] = true;
    }
    for (auto it = units.cbegin(); it != units.cend(); ++it) {
        const auto& entry = m_entries[unitEntry.value(it.key())];
        int main = -1;
        for (int i : *it)
            if (!entry.program.isEmpty() && processes[i].path == entry.program) {
                main = i;
                break;
            }
        if (main < 0) {
            // Otherwise the oldest stands in: with start ticks 500, 300 and 800 the second is
            // chosen. On equal ticks the earlier listed one stays.
            for (int i : *it)
                if (main < 0 || processes[i].startTicks < processes[main].startTicks) main = i;
        }
        claims[processes[main].pid].bundle = entry.file;
        // The other members point to the main process and get no entry of their own, so a unit
        // yields one app.
        for (int i : *it)
            if (i != main) claims[processes[i].pid].responsible = processes[main].pid;
    }
    for (int i = 0; i < processes.size(); ++i) {
        const auto& p = processes[i];
        if (inUnit[i] || p.kernelThread || !m_byProgram.contains(p.path)) continue;
        // Without a way to read arguments only the path is known, so entries with fixed arguments
        // cannot match.
        const QStringList argv = m_options.arguments ? m_options.arguments(p.pid) : QStringList{p.path};
        int best = -1;
        for (int e : m_byProgram.values(p.path)) {
            const auto& entry = m_entries[e];
            if (!argumentsFollow(entry.fixedArgs, argv)) continue;
            // The most specific entry wins: for "prog --mail", one with fixed "--mail" beats one
            // with none. Equal counts go to the smaller id, so the result does not depend on the
            // order in which the index returns entries.
            if (best < 0 || entry.fixedArgs.size() > m_entries[best].fixedArgs.size() ||
                (entry.fixedArgs.size() == m_entries[best].fixedArgs.size() && entry.id < m_entries[best].id))
                best = e;
        }
        if (best >= 0) claims[p.pid].bundle = m_entries[best].file;
    }
    return claims;
}

QString AppResolver::name(const QString& bundle) const {
    const auto it = m_byFile.constFind(bundle);
    return it == m_byFile.constEnd() ? QString() : m_entries[*it].name;
}

bool AppResolver::isMainExecutable(const QString& bundle, const QString& path) const {
    const auto it = m_byFile.constFind(bundle);
    // An entry without a program matches nothing, not even an empty path.
    return it != m_byFile.constEnd() && !m_entries[*it].program.isEmpty() && m_entries[*it].program == path;
}
