/*
 * Builds the list of installed applications from their desktop entries and measures what each
 * takes on disk. list() first reads the entries and recognises Flatpak and Snap ones by their
 * folder, then searches dpkg's file lists for the rest. Versions, running state and last use are
 * filled in after that, and onePerPackage() folds the entries of one package into one row.
 * measure() relies on the owner and package that list() has set. Folders, tools and actions come
 * in through Options.
 */
#include "Core/Cleanup/AppsScanner.h"

#include "Core/Cleanup/AppsScannerCommon.h"

#include "Core/Base/FileName.h"
#include "Core/Base/Shell.h"
#include "Core/Cleanup/CleanupScanner.h"
#include "Core/Cleanup/PackageTexts.h"
#include "Core/Processes/AppResolver.h"
#include "Core/Storage/SpaceHogs.h"
#include "Core/Storage/StorageActions.h"
#include "Platform/Desktop/DesktopEntryFile.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Desktop/SchemeHandler.h"
#include "Platform/Kernel/ContentFile.h"
#include "Platform/Kernel/FolderReader.h"
#include "Platform/Kernel/LinuxProcesses.h"
#include "Platform/Kernel/ProcessSignals.h"
#include "Platform/Kernel/SafeFile.h"
#include "Platform/Tools/ToolPaths.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace AppsScannerCommon;

namespace {
constexpr qint64 kEntryCap = 1 << 20;

// An entry file with its desktop id: the file name without ".desktop", with a sub-folder's name
// joined on by "-".
struct Listed {
    QString path, id;
};

// A folder's names in order, by their bytes: an entry whose name is not UTF-8 is still listed.
QStringList sortedNames(const QString& dir) {
    QStringList names = Platform::entryNames(dir);
    names.sort();
    return names;
}

bool isEntryFile(const QString& folder, const QString& name) {
    return name.endsWith(QLatin1String(".desktop")) && Platform::isRegularFile(folder + "/" + name);
}

// Entries at the top of a folder and one sub-folder down (never through a link), in name order.
QList<Listed> entryFiles(const QString& dir) {
    QList<Listed> out;
    for (const QString& name : sortedNames(dir)) {
        const QString path = dir + "/" + name;
        struct stat st {};
        if (::lstat(FileName::toBytes(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            // For kde/foo.desktop the id is "kde-foo"; the 8 characters cut off are ".desktop".
            for (const QString& child : sortedNames(path))
                if (isEntryFile(path, child)) out.append({path + "/" + child, name + "-" + child.chopped(8)});
        } else if (isEntryFile(dir, name)) {
            out.append({path, name.chopped(8)});
        }
    }
    return out;
}

// The file an Exec line starts, with links resolved so that one program has one path. A bare name
// is looked up in PATH; the result is empty when there is no such file.
QString resolveProgram(const QString& exec) {
    QString p = Platform::execProgram(exec);
    if (p.isEmpty()) return {};
    if (!p.startsWith('/')) p = QStandardPaths::findExecutable(p);
    if (p.isEmpty() || !QFileInfo(p).isFile()) return {};
    const QString canonical = QFileInfo(p).canonicalFilePath();
    return canonical.isEmpty() ? p : canonical;
}

// Which package's .list names each wanted path, in one pass over dpkg's file lists.
QHash<QString, QString> dpkgOwners(const QString& infoDir, const QSet<QString>& wanted) {
    QHash<QString, QString> owners;
    if (wanted.isEmpty()) return owners;
    const QDir d(infoDir);
    for (const QString& name : d.entryList({"*.list"}, QDir::Files, QDir::Name)) {
        QFile f(d.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        // "foo:amd64.list" loses ".list" and then the architecture, leaving "foo".
        const QString pkg = name.chopped(5).section(':', 0, 0);
        while (!f.atEnd()) {
            // By the bytes, as the entries' own paths were read.
            const QString line = FileName::fromBytes(f.readLine().trimmed());
            // The lists come in name order, so when two packages name one path the first of them
            // keeps it.
            if (wanted.contains(line) && !owners.contains(line)) owners.insert(line, pkg);
        }
        // Ends the pass once every wanted path has an owner; a single unowned entry means that all
        // the lists are read.
        if (owners.size() == wanted.size()) break;
    }
    return owners;
}
} // namespace

AppsScanner::Options AppsScanner::Options::system() {
    Options o;
    using Platform::XdgBase;
    o.home = Platform::homeFolder();
    o.dataHome = Platform::xdgHome(XdgBase::data, o.home);
    o.cacheHome = Platform::xdgHome(XdgBase::cache, o.home);
    o.configHome = Platform::xdgHome(XdgBase::config, o.home);
    o.stateHome = Platform::xdgHome(XdgBase::state, o.home);
    for (const QString& d : Platform::xdgDataDirs())
        o.applicationDirs << d + "/applications";
    o.applicationDirs << o.dataHome + "/applications";
    o.applicationDirs.removeDuplicates();
    o.ownEntry = SchemeHandler::desktopFilePath();
    o.flatpaks = {{QStringLiteral("/var/lib/flatpak"), true}, {o.dataHome + "/flatpak", false}};
    o.uid = qint64(::getuid());
    o.locale = Platform::messagesLocale();
    o.runTool = [](const QString& path, const QStringList& args, int timeoutMs) {
        return Platform::runTool(Platform::toolPath(path), args, Platform::ToolOutput::standardOutput,
                                 timeoutMs);
    };
    o.runAdmin = [](const QString& script, const QStringList& params) {
        return Shell::runAsAdminFull(script, params);
    };
    // The call reports the paths that failed; with one path given, an empty list means success.
    o.moveToTrash = [](const QString& path) {
        return StorageActions::moveToTrash({{path, true}}).failed.isEmpty();
    };
    o.terminate = [](qint32 pid, quint64 ticks) { Platform::signalProcess(pid, SIGTERM, ticks); };
    o.sizeOf = &CleanupScanner::allocatedSize;
    return o;
}

AppsScanner::AppsScanner(Options options) : m_o(std::move(options)) {}

QList<InstalledApp> AppsScanner::list() const {
    QList<InstalledApp> apps;
    QSet<QString> seenDirs;
    for (const QString& rawDir : m_o.applicationDirs) {
        const QString dir = QDir::cleanPath(rawDir);
        // Compared after cleaning, so "/usr/share//applications" does not list the same folder
        // twice.
        if (seenDirs.contains(dir)) continue;
        seenDirs.insert(dir);
        for (const Listed& l : entryFiles(dir)) {
            if (!m_o.ownEntry.isEmpty() && QDir::cleanPath(l.path) == QDir::cleanPath(m_o.ownEntry)) continue;
            const Platform::FileRead entry = Platform::readNamedFile(l.path, kEntryCap);
            if (entry.status != Platform::FileRead::read) continue;
            const auto keys = Platform::parseDesktopEntry(entry.bytes, m_o.locale);
            // Only visible applications with a name become rows; an entry that fails one of these
            // tests is passed over and the scan goes on.
            if (!keys || keys->value("Type") != QLatin1String("Application") || keys->flag("Hidden") ||
                keys->flag("NoDisplay") || keys->value("Name").isEmpty())
                continue;
            InstalledApp a;
            a.path = l.path;
            a.desktopId = l.id;
            a.name = keys->value("Name");
            if (PackageTexts::isReverseDns(l.id)) a.bundleID = l.id;
            a.program = resolveProgram(keys->value("Exec"));
            a.feed = keys->value(kFeedKey);
            a.version = keys->value("X-AppImage-Version");
            // An entry exported by a Flatpak installation belongs to Flatpak. The version taken
            // from the AppImage key is cleared, since the one from Flatpak's own list is filled in
            // below.
            for (const FlatpakInstallation& fp : m_o.flatpaks)
                if (isInside(l.path, fp.root + "/exports/share/applications") &&
                    PackageTexts::isReverseDns(l.id)) {
                    a.owner = InstalledApp::Owner::flatpak;
                    a.package = l.id;
                    a.systemInstall = fp.system;
                    a.version.clear();
                    break;
                }
            // Snap entries are named <snap>_<app>.desktop.
            if (isInside(l.path, m_o.snapEntries) && PackageTexts::isSnapName(l.id.section('_', 0, 0))) {
                a.owner = InstalledApp::Owner::snap;
                a.package = l.id.section('_', 0, 0);
                a.version.clear();
            }
            apps.append(a);
        }
    }

    // Owners: dpkg by its file lists, one dpkg-query for versions and priorities.
    QSet<QString> wanted;
    bool anyFlatpak = false, anySnap = false;
    // Whatever was not claimed by its folder is looked up in dpkg's lists, entries from the user's
    // own folder included.
    for (const InstalledApp& a : apps)
        if (a.owner == InstalledApp::Owner::flatpak)
            anyFlatpak = true;
        else if (a.owner == InstalledApp::Owner::snap)
            anySnap = true;
        else
            wanted.insert(QDir::cleanPath(a.path));
    const QHash<QString, QString> owners = dpkgOwners(m_o.dpkgInfo, wanted);
    QHash<QString, PackageTexts::PackageInfo> packages;
    // The query runs only when dpkg owns at least one entry; flatpak and snap are likewise started
    // only when an app needs them.
    if (!owners.isEmpty())
        packages = PackageTexts::packageInfo(
            runText(m_o, QStringLiteral("/usr/bin/dpkg-query"), PackageTexts::dpkgQueryArgs()));
    QString flatpakList;
    if (anyFlatpak)
        flatpakList = runText(m_o, QStringLiteral("/usr/bin/flatpak"),
                              {"list", "--app", "--columns=application,version,installation"});
    // Kept apart because one app can be installed in both places, at different versions.
    const auto systemFlatpaks = PackageTexts::flatpakInstalled(flatpakList, QStringLiteral("system"));
    const auto userFlatpaks = PackageTexts::flatpakInstalled(flatpakList, QStringLiteral("user"));
    const auto snaps =
        anySnap ? PackageTexts::snapVersions(runText(m_o, QStringLiteral("/usr/bin/snap"), {"list"}))
                : QHash<QString, QString>{};

    Platform::ProcessTable table(m_o.procRoot);
    // Read once for all the apps; if the table cannot be read, no app is marked as running.
    const QList<Platform::ProcessEntry> processes = table.list().value_or(QList<Platform::ProcessEntry>{});

    for (InstalledApp& a : apps) {
        if (a.owner == InstalledApp::Owner::flatpak) {
            a.version = (a.systemInstall ? systemFlatpaks : userFlatpaks).value(a.package);
            a.fromAppStore = true;
        } else if (a.owner == InstalledApp::Owner::snap) {
            a.version = snaps.value(a.package);
            a.fromAppStore = true;
        } else if (const QString pkg = owners.value(QDir::cleanPath(a.path)); !pkg.isEmpty()) {
            a.owner = InstalledApp::Owner::dpkg;
            a.package = pkg;
            a.fromAppStore = true;
            const PackageTexts::PackageInfo info = packages.value(pkg);
            a.version = PackageTexts::withoutEpoch(info.version);
            a.essential = info.essential;
        }
        a.intelOnly = false; // x86-64 code runs natively here
        for (const Platform::ProcessEntry& p : processes)
            if (runsApp(p, a, m_o.uid)) {
                a.isRunning = true;
                break;
            }
        struct stat st {};
        // Last use is the access time of the program's file, taken only where such times are
        // recorded. Elsewhere lastUsed stays unset, which AppsRows shows as "Never / unknown".
        if (!a.program.isEmpty() && ::stat(native(a.program).c_str(), &st) == 0 &&
            Platform::recordsAccessTimes(native(a.program)))
            a.lastUsed = qint64(st.st_atim.tv_sec);
    }

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Must come before onePerPackage(), which starts a package's row with the first entry it meets
    // and so needs name order.
    std::stable_sort(apps.begin(), apps.end(), [&](const InstalledApp& x, const InstalledApp& y) {
        return collator.compare(x.name, y.name) < 0;
    });
    return onePerPackage(apps);
}

QList<InstalledApp> AppsScanner::onePerPackage(const QList<InstalledApp>& apps) {
    // A package that puts several entries in the menus (an office suite, a program and its
    // settings tool) is one installed thing: one row, measured and removed once. The row is the
    // entry named after the package when there is one, else the first by name.
    QList<InstalledApp> out;
    // Holds positions in `out`, not pointers, because appending may move the elements.
    QHash<QString, qsizetype> rowOf;
    for (const InstalledApp& a : apps) {
        if (a.owner == InstalledApp::Owner::user || a.package.isEmpty()) {
            out << a;
            continue;
        }
        // Owner and installation are part of the key, so a Flatpak app installed both for the
        // system and for the user stays two rows, one with "s:" and one with "u:".
        const QString key = QString::number(int(a.owner)) + (a.systemInstall ? "s:" : "u:") + a.package;
        const auto it = rowOf.constFind(key);
        if (it == rowOf.constEnd()) {
            rowOf.insert(key, out.size());
            out << a;
            continue;
        }
        InstalledApp& row = out[*it];
        const QString bare = a.package.section(':', 0, 0);
        InstalledApp entry = a;
        // After the swap `entry` is the former row, so its name and the names it had gathered pass
        // to the new row. For package foo with entries "bar" and then "foo", foo becomes the row
        // and "bar" goes into otherEntries.
        if (a.desktopId == bare && row.desktopId != bare) std::swap(row, entry);
        row.otherEntries << entry.name;
        row.otherEntries << entry.otherEntries;
        // The row stands for all its entries: it is running if one of them is, and it takes the
        // latest use.
        row.isRunning = row.isRunning || entry.isRunning;
        if (entry.lastUsed && (!row.lastUsed || *entry.lastUsed > *row.lastUsed))
            row.lastUsed = entry.lastUsed;
    }
    // A row that took the package's own entry's place keeps its place in name order.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(out.begin(), out.end(), [&](const InstalledApp& x, const InstalledApp& y) {
        return collator.compare(x.name, y.name) < 0;
    });
    for (InstalledApp& a : out)
        std::stable_sort(a.otherEntries.begin(), a.otherEntries.end(),
                         [&](const QString& x, const QString& y) { return collator.compare(x, y) < 0; });
    return out;
}

// Gives bytes for what the app's owner keeps on disk. Package names are checked for their form
// before they go into a path or pattern; a name that fails gives 0.
qint64 AppsScanner::measure(const InstalledApp& app) const {
    const auto sizeOf = [&](const QString& p) { return m_o.sizeOf ? m_o.sizeOf(p) : 0; };
    switch (app.owner) {
    case InstalledApp::Owner::dpkg: {
        if (!PackageTexts::isPackageName(app.package)) return 0;
        const QDir d(m_o.dpkgInfo);
        // A package can have lists named by architecture, such as "foo:amd64.list", or a plain
        // "foo.list". The plain name is added without looking, and a list that does not open is
        // skipped.
        QStringList lists = d.entryList({app.package + ":*.list"}, QDir::Files);
        lists.prepend(app.package + ".list");
        qint64 total = 0;
        QSet<QString> seen;
        for (const QString& name : lists) {
            QFile f(d.filePath(name));
            if (!f.open(QIODevice::ReadOnly)) continue;
            while (!f.atEnd()) {
                const QString path = QString::fromUtf8(f.readLine()).trimmed();
                // A path named in more than one of the lists is counted once.
                if (path.isEmpty() || seen.contains(path)) continue;
                seen.insert(path);
                struct stat st {};
                // Only regular files count, by the space they occupy and not their length:
                // st_blocks is in units of 512 bytes, so 8 blocks are 4096 bytes.
                if (lstatOf(path, st) && S_ISREG(st.st_mode)) total += qint64(st.st_blocks) * 512;
            }
        }
        return total;
    }
    case InstalledApp::Owner::flatpak:
        // systemInstall picks the installation, so a package present in both is measured only
        // where this row comes from.
        for (const FlatpakInstallation& fp : m_o.flatpaks)
            if (fp.system == app.systemInstall && PackageTexts::isReverseDns(app.package))
                return sizeOf(fp.root + "/app/" + app.package);
        return 0;
    case InstalledApp::Owner::snap: {
        if (!PackageTexts::isSnapName(app.package)) return 0;
        qint64 total = 0; // every kept revision of its image
        // Matches "foo_12.snap" and "foo_13.snap" for the package foo; the underscore keeps
        // "foobar_1.snap" out.
        for (const QString& f : QDir(m_o.snapFiles).entryList({app.package + "_*.snap"}, QDir::Files))
            total += sizeOf(m_o.snapFiles + "/" + f);
        return total;
    }
    case InstalledApp::Owner::user: {
        qint64 total = sizeOf(app.path);
        // The program is added to the entry file's size only when it lies in the home folder and
        // is not a launcher; one in /usr/bin, for instance, adds nothing.
        if (isInside(app.program, m_o.home) && !AppResolver::isLauncher(app.program))
            total += sizeOf(app.program);
        return total;
    }
    }
    return 0;
}

// Constant here. Given this value, isIntelOnly() answers false and AppsRows::offeredFilters()
// leaves out "Intel only".
bool AppsScanner::isAppleSilicon() {
    return false;
}

// Judges a Mach-O file by its first bytes. It needs at least 8 of them, the magic number and the
// word after it, and answers false for formats it does not know.
bool AppsScanner::isIntelOnly(const QByteArray& head, bool appleSilicon) {
    if (!appleSilicon || head.size() < 8) return false;
    const auto* b = reinterpret_cast<const uchar*>(head.constData());
    const auto be32 = [&](qsizetype at) {
        return quint32(b[at]) << 24 | quint32(b[at + 1]) << 16 | quint32(b[at + 2]) << 8 | quint32(b[at + 3]);
    };
    const auto le32 = [&](qsizetype at) {
        return quint32(b[at]) | quint32(b[at + 1]) << 8 | quint32(b[at + 2]) << 16 | quint32(b[at + 3]) << 24;
    };
    constexpr quint32 arm64 = 0x0100000C, x86_64 = 0x01000007;
    // A universal file keeps this header in big-endian order, and its last magic byte tells the
    // size of the entries. One arm64 entry is enough for false.
    if (b[0] == 0xCA && b[1] == 0xFE && b[2] == 0xBA && (b[3] == 0xBE || b[3] == 0xBF)) {
        const qsizetype entrySize = b[3] == 0xBE ? 20 : 32;
        const quint32 count = std::min<quint32>(be32(4), 8);
        for (quint32 i = 0; i < count; ++i) {
            // Entries follow the 8-byte header: at 20 bytes each, the second starts at 28. The
            // check after this keeps the read inside `head`.
            const qsizetype at = 8 + qsizetype(i) * entrySize;
            if (at + 4 > head.size()) break;
            if (be32(at) == arm64) return false;
        }
        return true;
    }
    // A file for one processor, stored little-endian, has its processor type in the word at offset
    // 4.
    if (b[0] == 0xCF && b[1] == 0xFA && b[2] == 0xED && b[3] == 0xFE) return le32(4) == x86_64;
    return false;
}
