/*
 * Builds the list of startup jobs from autostart entries and service unit files, and switches one
 * of them on or off. Loading reads the files first, then asks systemctl for unit states and main
 * pids, scans the package lists and the process table, and merges these facts file by file into
 * sorted items. Paths and tools come from the options, and both loading and switching pass them
 * through resolve first, so they agree on the folders they work in. The text parsers touch no
 * files and start no programs. An item passed to setEnabled is not updated; the new state shows
 * after another load.
 */
#include "Core/SystemTools/StartupItems.h"

#include "Core/Base/FileName.h"
#include "Core/SystemTools/ExecLine.h"
#include "Core/SystemTools/StartupFiles.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Kernel/Roots.h"
#include "Platform/Kernel/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A full path, so the search path has no say in which program the direct calls run.
constexpr auto kSystemctl = "/usr/bin/systemctl";

// One known maker: a label that begins with the prefix gets this vendor and text. The texts hold
// non-ASCII dashes, so explain reads them as UTF-8.
struct Row {
    const char* prefix;
    const char* vendor;
    const char* text;
};

// Searched in order: the narrower prefixes of one maker stand before its general one.
const Row kTable[] = {
    {"com.google.keystone", "Google",
     "Google Software Update — keeps Chrome and other Google apps up to date."},
    {"com.google.GoogleUpdater", "Google", "Google Updater — updates Chrome in the background."},
    {"com.adobe.agsservice", "Adobe",
     "Adobe Genuine Software check. Runs constantly; safe to disable if you don't mind occasional license "
     "re-checks."},
    {"com.adobe.ARMDC", "Adobe", "Adobe Acrobat updater."},
    {"com.adobe.acc", "Adobe", "Adobe Creative Cloud helper."},
    {"com.adobe", "Adobe", "Part of Adobe Creative Cloud."},
    {"com.microsoft.update", "Microsoft", "Microsoft AutoUpdate — updates Office apps."},
    {"com.microsoft.OneDrive", "Microsoft", "OneDrive sync."},
    {"com.microsoft", "Microsoft", "Part of Microsoft Office or Teams."},
    {"us.zoom", "Zoom", "Zoom updater or helper."},
    {"com.dropbox", "Dropbox", "Dropbox sync helper."},
    {"com.spotify", "Spotify", "Spotify helper — lets Spotify start with your computer."},
    {"com.carriez.RustDesk", "RustDesk",
     "RustDesk remote desktop — lets others connect to this computer. Disable if you don't use it."},
    {"com.teamviewer", "TeamViewer", "TeamViewer remote access service. Disable if you don't use it."},
    {"com.crystalidea.macsfancontrol", "CrystalIDEA", "Helper of a fan-control app that writes fan speeds."},
    {"io.macfuse", "macFUSE", "macFUSE file-system support used by some disk tools."},
    {"com.docker", "Docker", "Docker Desktop helper."},
    {"com.logi", "Logitech", "Logitech device software."},
    {"com.nordvpn", "NordVPN", "NordVPN helper."},
    {"com.expressvpn", "ExpressVPN", "ExpressVPN helper."},
    {"org.virtualbox", "Oracle", "VirtualBox driver loader."},
    {"com.parallels", "Parallels", "Parallels Desktop service."},
    {"com.oracle.java", "Oracle", "Java updater. Often unnecessary — safe to disable."},
    {"homebrew.mxcl", "Homebrew", "A Homebrew service you started with `brew services`."},
    {"com.hotspothub", "Hotspot Hub", "Helper for a hotspot/VPN app."},
};

// Empty lines are dropped, so a final newline adds no row. parseMainPids splits its text itself,
// because there a blank line ends a record.
QStringList lines(const QString& text) {
    return text.split('\n', Qt::SkipEmptyParts);
}

// Strips from both ends every character found in `chars`, which is a set and not a sequence. If
// all of `s` is strippable, the first loop stops at b and the result is empty.
QString trimmed(QString s, const QString& chars) {
    qsizetype a = 0, b = s.size();
    while (a < b && chars.contains(s.at(a)))
        ++a;
    while (b > a && chars.contains(s.at(b - 1)))
        --b;
    return s.mid(a, b - a);
}

// Upper-cases the first letter of each word and lower-cases the rest, so "openSUSE" becomes
// "Opensuse". Empty pieces are kept, so double spaces survive the join.
QString capitalized(const QString& word) {
    QStringList parts = word.split(' ');
    for (QString& p : parts)
        if (!p.isEmpty()) p = p.left(1).toUpper() + p.mid(1).toLower();
    return parts.join(' ');
}

// The options with every gap filled: code that holds one of these can use the paths and call the
// three functions without checking them again.
struct Resolved {
    QString home, config, etc, dpkg, proc;
    uint uid;
    std::function<ShellResult(const QString&, const QStringList&)> run;
    std::function<int(const QString&, const QStringList&)> exitCode;
    std::function<bool(const QString&, const QStringList&)> admin;
};

Resolved resolve(const StartupItems::Options& o) {
    Resolved r;
    r.home = o.home.isEmpty() ? Platform::homeFolder() : o.home;
    // A given home decides the config folder as well. Otherwise a caller that passes another home
    // would still read and write the real user's autostart folder.
    r.config = o.home.isEmpty() ? Platform::xdgHome(Platform::XdgBase::config) : o.home + "/.config";
    r.etc = o.etcRoot;
    r.dpkg = o.dpkgInfo;
    r.proc = o.procRoot.isEmpty() ? Platform::procRoot() : o.procRoot;
    // uint(-1) stands for "not given", which leaves 0 free to mean root.
    r.uid = o.uid == uint(-1) ? uint(::getuid()) : o.uid;
    r.run = o.run ? o.run : [](const QString& p, const QStringList& a) { return Shell::runFull(p, a); };
    r.exitCode = o.exitCode ? o.exitCode
                            : [](const QString& p, const QStringList& a) { return Shell::exitCode(p, a); };
    r.admin = o.runAsAdmin ? o.runAsAdmin
                           : [](const QString& s, const QStringList& a) { return Shell::runAsAdmin(s, a); };
    return r;
}

QString userAutostart(const Resolved& r) {
    return r.config + "/autostart";
}

// One place to look: whose jobs it holds, and the file suffix that tells an autostart entry from a
// unit.
struct Folder {
    StartupItem::Scope scope;
    QString path;
    QString suffix;
};

// Both user and all-users units belong to the user's service manager; only the last folder belongs
// to the system's. load picks the manager by scope and relies on this.
QList<Folder> folders(const Resolved& r) {
    using S = StartupItem::Scope;
    return {{S::user, userAutostart(r), ".desktop"},
            {S::user, r.config + "/systemd/user", ".service"},
            {S::allUsers, r.etc + "/xdg/autostart", ".desktop"},
            {S::allUsers, r.etc + "/systemd/user", ".service"},
            {S::system, r.etc + "/systemd/system", ".service"}};
}

// The regular files of a folder, top level, with the suffix (case-sensitive), by their bytes: the
// desktop starts an entry whatever its name holds. Links are aliases or masks, not jobs of their
// own, and a FIFO or device is no job at all.
QStringList entriesOf(const Folder& f) {
    // Sorted, so that the order does not depend on how the file system lists the folder.
    QStringList names = Platform::entryNames(f.path);
    names.sort();
    QStringList out;
    for (const QString& name : names) {
        const QString path = f.path + '/' + name;
        struct stat st {};
        // lstat looks at the name itself, where stat would follow a link and report its target as
        // a regular file.
        if (!name.endsWith(f.suffix) || ::lstat(FileName::toBytes(path).constData(), &st) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        out << path;
    }
    return out;
}

// The files the distribution's packages put in place, among the ones asked about.
QSet<QString> packageOwned(const QString& dpkgInfo, const QSet<QString>& candidates) {
    // Each list file names one installed path per line. Paths are compared as text, so a candidate
    // must be spelled exactly as the package lists it.
    QSet<QString> owned;
    if (candidates.isEmpty()) return owned;
    const QDir dir(dpkgInfo);
    for (const QString& name : dir.entryList({"*.list"}, QDir::Files)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray all = f.readAll();
        for (const QByteArray& line : all.split('\n')) {
            // Checked on the raw bytes, so that only absolute paths pay for the conversion.
            if (line.isEmpty() || line.at(0) != '/') continue;
            const QString path = FileName::fromBytes(line);
            if (candidates.contains(path)) owned.insert(path);
        }
        // Ends the scan early only when every candidate has been found. A single file that no
        // package lists means all the lists are read.
        if (owned.size() == candidates.size()) break;
    }
    return owned;
}

// Gives two spellings of one program the same result: a bare name is looked up on the search path,
// then links are followed. If /usr/bin/vi links to /usr/bin/vim, then "vi" and "/usr/bin/vim" both
// give /usr/bin/vim. An absolute path that does not exist has no canonical form and comes back as
// written; a bare name that is not found gives an empty string.
QString resolvedProgram(const QString& program) {
    if (program.isEmpty()) return {};
    QString path = program.startsWith('/') ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return {};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

// The login session a process belongs to (the kernel's audit session); empty when it cannot be
// read or the process has none, as a service manager's children often do.
QByteArray sessionOf(const QString& procDir) {
    QFile f(procDir + "/sessionid");
    const QByteArray id = f.open(QIODevice::ReadOnly) ? f.read(32).trimmed() : QByteArray();
    // 4294967295 is -1 as an unsigned 32-bit number, the kernel's mark for a process without an
    // audit session. Left as it is, it would look like a real session that differs from ours.
    return id == "4294967295" ? QByteArray() : id;
}

// A running process as the matcher needs it; the first word of the command line is the program as
// it was started.
struct UserProcess {
    int pid = 0;
    QStringList commandLine;
};

// The user's own processes in this login session with their whole command lines. Another
// session's copy of a program, or the same program started by hand with other arguments, is
// not what an autostart entry started.
QList<UserProcess> sessionProcesses(const QString& procRoot, uint uid) {
    QList<UserProcess> out;
    const QDir proc(procRoot);
    // "self" is the kernel's link to the folder of the process that reads it, so this is our own
    // session.
    const QByteArray mine = sessionOf(proc.filePath("self"));
    for (const QString& name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int pid = name.toInt(&ok);
        // The folder also holds names such as "sys" and "self", which are no numbers and so no
        // processes.
        if (!ok || pid <= 0) continue;
        const QString dir = proc.filePath(name);
        // The process folder belongs to the user the process runs as, so other users' processes
        // drop out before their files are opened.
        if (QFileInfo(dir).ownerId() != uid) continue;
        // Only a session known on both sides tells two apart.
        if (const QByteArray theirs = sessionOf(dir); !mine.isEmpty() && !theirs.isEmpty() && theirs != mine)
            continue;
        QFile f(dir + "/cmdline");
        if (!f.open(QIODevice::ReadOnly)) continue;
        QByteArray bytes = f.read(256 * 1024);
        // The kernel ends each argument with a NUL, the last one too. Unless it is cut,
        // "app\0-x\0" would split into three words, the last one empty, and the word counts in
        // startedBy would not match. Just one is cut, so an argument that is really empty stays.
        if (bytes.endsWith('\0')) bytes.chop(1);
        if (bytes.isEmpty()) continue; // a kernel thread or a zombie
        UserProcess p;
        p.pid = pid;
        for (const QByteArray& a : bytes.split('\0'))
            p.commandLine << QString::fromLocal8Bit(a);
        out.append(p);
    }
    // The folder lists names as text, where "10" stands before "9". Sorting by number makes
    // startedBy pick the lowest matching pid.
    std::sort(out.begin(), out.end(),
              [](const UserProcess& a, const UserProcess& b) { return a.pid < b.pid; });
    return out;
}

// Equal text settles it without a search. The empty check matters: two programs that cannot be
// found both resolve to nothing and would otherwise count as the same.
bool sameProgram(const QString& written, const QString& ran) {
    if (written == ran) return true;
    const QString a = resolvedProgram(written);
    return !a.isEmpty() && a == resolvedProgram(ran);
}

// A file that begins with "#!" is run by the interpreter it names. A program that cannot be found
// or opened counts as no script.
bool isScript(const QString& program) {
    QFile f(resolvedProgram(program));
    return f.open(QIODevice::ReadOnly) && f.read(2) == "#!";
}

// The process this entry started: its whole command line is the entry's, the program named
// either way (a path or a name on the search path); a script shows its interpreter first.
std::optional<int> startedBy(const QStringList& exec, const QList<UserProcess>& processes) {
    if (exec.isEmpty()) return std::nullopt;
    const bool script = isScript(exec.first());
    for (const UserProcess& p : processes) {
        const QStringList& c = p.commandLine;
        // For a script the kernel puts the interpreter in front. The entry {"foo", "--tray"} may
        // run as {"/usr/bin/python3", "/usr/bin/foo", "--tray"}: 3 words equal 2 + 1, so skip is
        // 1, the words from index 2 on must equal {"--tray"}, and "foo" is compared with c[1]. Any
        // other program needs the same number of words and keeps skip at 0.
        const qsizetype skip = c.size() == exec.size() + 1 && script ? 1 : 0;
        if (c.size() != exec.size() + skip) continue;
        if (c.mid(skip + 1) != exec.mid(1)) continue;
        // Last of the tests, because it may search the path and follow links. The index is in
        // range: exec is not empty, so c holds at least skip + 1 words.
        if (sameProgram(exec.first(), c[skip])) return p.pid;
    }
    return std::nullopt;
}

// Without --user systemctl talks to the system's manager, so this flag alone decides which of the
// two answers.
QStringList unitArgs(bool user, const QStringList& rest) {
    QStringList a;
    if (user) a << "--user";
    return a + rest;
}
} // namespace

// These texts are more than labels: scopeFromText recognises them and load sorts by them, so a new
// wording changes the order of the list too.
QString StartupItem::scopeText(Scope scope) {
    switch (scope) {
    case Scope::user:
        return QStringLiteral("Your account");
    case Scope::allUsers:
        return QStringLiteral("All users");
    case Scope::system:
        return QStringLiteral("System (daemon)");
    }
    return {};
}

// The reverse of scopeText. The text must match exactly; anything else gives no scope.
std::optional<StartupItem::Scope> StartupItem::scopeFromText(const QString& text) {
    for (Scope s : {Scope::user, Scope::allUsers, Scope::system})
        if (scopeText(s) == text) return s;
    return std::nullopt;
}

// A slash or a space does not pass. The backslash is allowed for systemd's escaped names, such as
// "a\x2db.service". A "-" is fine inside a name, so a leading one, which systemctl would read as
// an option, is refused separately.
bool StartupItems::validUnitName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9:_.\\\\@-]+\\.service$"));
    return !name.startsWith('-') && re.match(name).hasMatch();
}

// The first row whose prefix fits wins: "com.adobe.acc.helper" gets the Creative Cloud helper text
// and never reaches the general "com.adobe" row.
StartupItems::Explanation StartupItems::explain(const QString& label, const QString& program) {
    for (const Row& row : kTable)
        if (label.startsWith(QLatin1String(row.prefix)))
            return {QString::fromUtf8(row.vendor), QString::fromUtf8(row.text)};
    // Made of file names, so shown as every name is: a line break or a right-to-left override
    // in a name stays visible.
    const QStringList pieces = label.split('.', Qt::SkipEmptyParts);
    // For a label in reverse domain style the second piece is taken as the maker:
    // "org.example.tool" gives "Example". A label with a single piece, such as "backup", serves as
    // its own vendor.
    const QString vendor = pieces.size() >= 2 ? capitalized(pieces.at(1)) : label;
    // The part after the last slash, or the whole text when there is none. It is empty for an
    // empty program, and then the label stands in.
    QString name = program.section('/', -1);
    if (name.isEmpty()) name = label;
    return {FileName::display(vendor), "Starts " + FileName::display(name) + " in the background."};
}

QString StartupItems::systemVendor(const QString& etcRoot) {
    QFile f(etcRoot + "/os-release");
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            // Tested at the start of the line, so PRETTY_NAME= and CODENAME= lines do not match.
            // From NAME="Debian GNU/Linux" the five characters of the key go first, then the
            // quotes. An empty value does not end the search.
            if (!line.startsWith("NAME=")) continue;
            const QString value = trimmed(line.mid(5), "\"'");
            if (!value.isEmpty()) return value;
        }
    }
    return QStringLiteral("Linux");
}

QString StartupItems::systemExplanation(const QString& vendor) {
    return "Part of the system or a " + vendor + " package.";
}

// Reads the unit name and its state from the first two columns, with the padding collapsed first,
// and ignores further columns. States such as "static" say neither on nor off and leave no entry,
// so load keeps what the file itself said.
QHash<QString, bool> StartupItems::parseUnitFileStates(const QString& text) {
    QHash<QString, bool> out;
    for (const QString& line : lines(text)) {
        const QStringList cols = line.simplified().split(' ');
        if (cols.size() < 2) continue;
        if (cols[1] == "disabled" || cols[1] == "masked")
            out.insert(cols[0], true);
        else if (cols[1] == "enabled")
            out.insert(cols[0], false);
    }
    return out;
}

QHash<QString, int> StartupItems::parseMainPids(const QString& text) {
    QHash<QString, int> out;
    QString id;
    std::optional<int> pid;
    // Stores a record only when both its name and its pid were seen, then clears both, so that
    // nothing leaks into the next unit. The two lines may come in either order.
    auto flush = [&] {
        if (!id.isEmpty() && pid) out.insert(id, *pid);
        id.clear();
        pid.reset();
    };
    for (const QString& raw : text.split('\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            flush();
        } else if (line.startsWith("Id=")) {
            id = line.mid(3);
        } else if (line.startsWith("MainPID=")) {
            bool ok = false;
            const int v = line.mid(8).toInt(&ok);
            // An unreadable number counts as 0, which is also what systemd reports for a unit
            // without a main process.
            pid = ok ? v : 0;
        }
    }
    // The last record may have no blank line after it.
    flush();
    return out;
}

// Turns a line such as "com.example.a" => disabled into com.example.a → true. Lines without
// exactly one arrow, such as the enclosing braces, are skipped.
QHash<QString, bool> StartupItems::parseDisabled(const QString& text) {
    QHash<QString, bool> out;
    for (const QString& line : lines(text)) {
        const QStringList parts = line.split("=>");
        if (parts.size() != 2) continue;
        // Blanks go first, since the quotes can be reached only once they are at the ends.
        const QString key = trimmed(trimmed(parts[0], " \t"), "\"");
        const QString value = trimmed(parts[1], " \t");
        out.insert(key, value.startsWith("disabled") || value.startsWith("true"));
    }
    return out;
}

QHash<QString, int> StartupItems::parseJobList(const QString& text) {
    QHash<QString, int> out;
    const QStringList all = lines(text);
    // Starts at 1 to pass over the header line; an empty text has no lines and the loop does not
    // run.
    for (qsizetype i = 1; i < all.size(); ++i) {
        const QStringList pieces = all[i].split('\t', Qt::SkipEmptyParts);
        if (pieces.size() != 3) continue;
        bool ok = false;
        const int pid = pieces[0].toInt(&ok);
        // A job that is not running shows "-" in place of its pid, which is no number and becomes
        // 0.
        out.insert(pieces[2], ok ? pid : 0);
    }
    return out;
}

QList<StartupItem> StartupItems::load(const Options& options) {
    const Resolved r = resolve(options);
    using S = StartupItem::Scope;

    // The files first: which units to ask about, and which autostart entries the user's own
    // same-named file overrides.
    struct Found {
        Folder folder;
        QString path;
        StartupFiles::Job job;
    };
    QList<Found> found;
    // Keyed by file name alone, because the name is what ties a user's entry to the all-users
    // entry it overrides.
    QHash<QString, StartupFiles::Job> userAutostartJobs;
    for (const Folder& f : folders(r)) {
        for (const QString& path : entriesOf(f)) {
            const std::optional<StartupFiles::Job> job = StartupFiles::read(path);
            if (!job) continue;
            if (f.scope == S::user && f.suffix == ".desktop")
                userAutostartJobs.insert(QFileInfo(path).fileName(), *job);
            found.append({f, path, *job});
        }
    }
    QSet<QString> shadowed; // user entries that are overrides of an all-users entry
    for (const Found& f : found)
        if (f.folder.scope == S::allUsers && f.folder.suffix == ".desktop") {
            // With foo.desktop in both autostart folders only the all-users entry is listed, and
            // further down it takes its disabled flag from the user's file. Without this one job
            // would show twice.
            const QString name = QFileInfo(f.path).fileName();
            if (userAutostartJobs.contains(name)) shadowed.insert(userAutostart(r) + "/" + name);
        }

    QStringList userUnits, systemUnits;
    QSet<QString> candidates;
    for (const Found& f : found) {
        candidates.insert(f.path);
        if (f.folder.suffix != ".service") continue;
        const QString name = QFileInfo(f.path).fileName();
        // A name that is not fit to be an argument is left out of the pid query, but its file is
        // still listed.
        if (!validUnitName(name)) continue;
        (f.folder.scope == S::system ? systemUnits : userUnits) << name;
    }

    // Only the output is used. When a call fails and prints nothing, the parsers return empty
    // tables and the facts from the files stand.
    auto ask = [&](bool user, const QStringList& args) {
        return r.run(kSystemctl, unitArgs(user, args)).output;
    };
    const QStringList listArgs{"list-unit-files", "--type=service", "--plain", "--no-legend"};
    const QHash<QString, bool> userOverrides = parseUnitFileStates(ask(true, listArgs));
    const QHash<QString, bool> systemOverrides = parseUnitFileStates(ask(false, listArgs));
    // The closing "--" ends the options, so that what follows is read as unit names.
    const QStringList showArgs{"show", "-p", "Id,MainPID", "--"};
    // With no unit named, "systemctl show" describes the manager itself, so an empty list is not
    // asked about.
    const QHash<QString, int> userPids =
        userUnits.isEmpty() ? QHash<QString, int>() : parseMainPids(ask(true, showArgs + userUnits));
    const QHash<QString, int> systemPids =
        systemUnits.isEmpty() ? QHash<QString, int>() : parseMainPids(ask(false, showArgs + systemUnits));
    const QSet<QString> owned = packageOwned(r.dpkg, candidates);
    const QString systemName = systemVendor(r.etc);
    QList<UserProcess> processes;
    // The process table is read at most once per load, and only when there is an autostart entry
    // to match against it.
    bool processesRead = false;

    QList<StartupItem> items;
    for (const Found& f : found) {
        if (shadowed.contains(f.path)) continue;
        const QString name = QFileInfo(f.path).fileName();
        StartupItem item;
        item.plistPath = f.path;
        item.scope = f.folder.scope;
        // Cuts at the last dot only: "org.example.Tool.desktop" keeps "org.example.Tool".
        item.label = name.left(name.lastIndexOf('.'));
        // value(0) gives an empty string when the file names no command, where at(0) would be out
        // of range.
        item.program = f.job.arguments.value(0);
        item.runAtLoad = f.job.runAtLoad;
        item.keepAlive = f.job.keepAlive;
        item.disabled = f.job.disabled;
        if (f.folder.suffix == ".service") {
            const QHash<QString, bool>& overrides = item.scope == S::system ? systemOverrides : userOverrides;
            // The manager's answer replaces what the file said; a unit it gave no clear state for
            // keeps the file's value.
            if (overrides.contains(name)) item.disabled = overrides.value(name);
            const QHash<QString, int>& pids = item.scope == S::system ? systemPids : userPids;
            if (pids.contains(name)) item.pid = pids.value(name);
        } else {
            if (item.scope == S::allUsers && userAutostartJobs.contains(name))
                item.disabled = userAutostartJobs.value(name).disabled;
            if (!processesRead) {
                processes = sessionProcesses(r.proc, r.uid);
                processesRead = true;
            }
            item.pid = startedBy(f.job.arguments, processes);
            item.appPath = f.path;
        }
        // A unit may carry pid 0 from the manager's answer; it has been asked about but is not
        // running.
        item.running = item.pid && *item.pid > 0;
        item.systemOwned = owned.contains(f.path);
        if (item.systemOwned) {
            item.vendor = systemName;
            item.explanation = systemExplanation(systemName);
        } else {
            const Explanation e = explain(item.label, item.program);
            item.vendor = e.vendor;
            item.explanation = e.text;
        }
        items.append(item);
    }
    // Sorts by the scope's text, so "All users" comes before "System (daemon)" and "Your account",
    // then by vendor and label. Items equal in all three keep the order of the folders.
    std::stable_sort(items.begin(), items.end(), [](const StartupItem& a, const StartupItem& b) {
        const QString sa = StartupItem::scopeText(a.scope), sb = StartupItem::scopeText(b.scope);
        if (sa != sb) return sa < sb;
        if (a.vendor != b.vendor) return a.vendor < b.vendor;
        return a.label < b.label;
    });
    return items;
}

bool StartupItems::setEnabled(const StartupItem& item, bool enabled, const Options& options) {
    const Resolved r = resolve(options);
    const QString name = QFileInfo(item.plistPath).fileName();
    // Hidden is the opposite of enabled, hence the negation. For an all-users entry the change
    // goes into the user's own folder, so no admin rights are asked for.
    if (!item.isUnit()) return StartupFiles::setAutostartHidden(userAutostart(r), item.plistPath, !enabled);
    if (!validUnitName(name)) return false;
    if (item.scope == StartupItem::Scope::system) {
        // The name travels as the parameter $1 and never becomes part of the shell text. "&&"
        // skips the second step when enabling or disabling fails, and "|| true" keeps a failed
        // start or stop from turning an accepted switch into a failure.
        const QString script =
            enabled ? QStringLiteral("systemctl enable -- \"$1\" && { systemctl start -- \"$1\" || true; }")
                    : QStringLiteral("systemctl disable -- \"$1\" && { systemctl stop -- \"$1\" || true; }");
        return r.admin(script, {name});
    }
    // The result is that of enable or disable alone, which decides the next login. The start or
    // stop after it acts on the present session, and its outcome is not reported.
    const bool accepted = r.exitCode(kSystemctl, {"--user", enabled ? "enable" : "disable", "--", name}) == 0;
    r.run(kSystemctl, {"--user", enabled ? "start" : "stop", "--", name});
    return accepted;
}
