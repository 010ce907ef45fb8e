/*
 * Reads desktop entries and systemd units into a common Job, and switches a desktop entry on or
 * off by writing to the user's own folder. Reading goes through readText and the INI parser, then
 * to desktopJob or unitJob by file suffix. Switching edits the text line by line with withKey
 * instead of rebuilding it from the parsed form, so comments, order and unrelated keys survive. An
 * entry from another folder is never modified: a marked copy of the same file name overrides it,
 * and that copy can be removed again later.
 */
#include "Core/SystemTools/StartupFiles.h"

#include "Core/SystemTools/ExecLine.h"
#include "Platform/Desktop/DesktopEntryFile.h"
#include "Platform/Kernel/PathBytes.h"
#include "Platform/Kernel/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <sys/stat.h>

namespace {
constexpr qint64 kMaxFile = 1 << 20;
constexpr auto kEntryGroup = "Desktop Entry";

// The first of a repeated key wins, as both file kinds read them.
using Ini = Platform::IniText;

std::optional<QString> readText(const QString& path) {
    const Platform::FileRead r = Platform::readNamedFile(path, kMaxFile);
    if (r.status != Platform::FileRead::read) return std::nullopt;
    return QString::fromUtf8(r.bytes);
}

// Not the opposite of isFalse: a missing or empty value is neither, so an entry without the keys
// tested in desktopJob counts as enabled.
bool isTrue(const QString& v) {
    return v.compare("true", Qt::CaseInsensitive) == 0;
}
bool isFalse(const QString& v) {
    return v.compare("false", Qt::CaseInsensitive) == 0;
}

std::optional<StartupFiles::Job> desktopJob(const Ini& ini) {
    if (!ini.groups.contains(kEntryGroup)) return std::nullopt;
    const QHash<QString, QString>& e = ini.groups.value(kEntryGroup);
    StartupFiles::Job job;
    job.arguments = ExecLine::splitDesktopExec(e.value("Exec"));
    job.runAtLoad = true;
    job.disabled = isTrue(e.value("Hidden")) || isFalse(e.value("X-GNOME-Autostart-enabled"));
    QStringList keys = e.keys();
    keys.sort(); // a fixed order, whatever the hash's
    for (const QString& key : keys)
        if (key == "Name" || key.startsWith("Name[") || key == "GenericName" ||
            key.startsWith("GenericName[") || key == "TryExec" || key == "Icon")
            job.says << e.value(key);
    return job;
}

StartupFiles::Job unitJob(const Ini& ini) {
    StartupFiles::Job job;
    // An empty ExecStart= clears the ones before it; the first one after that is the program.
    for (const QString& v : ini.repeated.value("Service/ExecStart")) {
        // For the values /a, empty, /b, /c the result is /b: the empty one drops /a, and /c is
        // passed over because arguments is already filled.
        if (v.isEmpty())
            job.arguments.clear();
        else if (job.arguments.isEmpty())
            job.arguments = ExecLine::splitSystemdExec(v);
    }
    for (const QString& v : ini.repeated.value("Install/WantedBy"))
        if (!v.isEmpty()) job.runAtLoad = true;
    const QString restart = ini.groups.value("Service").value("Restart");
    // A unit without Restart= yields an empty string here and counts as "no"; any other value,
    // such as on-failure, sets keepAlive.
    job.keepAlive = !restart.isEmpty() && restart != "no";
    return job;
}

// Does the path hold nothing, or a regular file that is no link?
bool safeTarget(const QString& path, bool* exists) {
    // lstat looks at the link itself, so a symbolic link is refused rather than followed.
    struct stat st {};
    if (::lstat(Platform::PathBytes::toBytes(path).constData(), &st) != 0) {
        *exists = false;
        // Only a missing path counts as free to write. Other failures, such as a folder that may
        // not be searched, return false.
        return errno == ENOENT;
    }
    *exists = true;
    return S_ISREG(st.st_mode);
}

// The text with the entry group's `key` set to `value` (added at the group's end when absent).
QString withKey(const QString& text, const QString& key, const QString& value) {
    QStringList lines = text.split('\n');
    // A final newline leaves an empty last element; dropping it keeps the join below from adding a
    // blank line on every edit.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    bool inEntry = false, done = false;
    qsizetype groupEnd = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (t.startsWith('[') && t.endsWith(']')) {
            if (inEntry && groupEnd < 0) groupEnd = i;
            inEntry = t == QStringLiteral("[%1]").arg(kEntryGroup);
            continue;
        }
        // Compares the whole name before the first '=', so "Hidden = false" matches Hidden, but
        // "Name[de]=" does not match Name. Repeats are all rewritten, so they cannot disagree.
        if (inEntry && t.section('=', 0, 0).trimmed() == key) {
            lines[i] = key + '=' + value;
            done = true;
        }
    }
    if (!done) {
        if (groupEnd < 0) groupEnd = lines.size();
        lines.insert(groupEnd, key + '=' + value);
    }
    return lines.join('\n') + '\n';
}

bool write(const QString& path, const QString& text) {
    bool exists = false;
    if (!safeTarget(path, &exists)) return false;
    return Platform::replaceFile(path, text.toUtf8());
}
} // namespace

std::optional<StartupFiles::Job> StartupFiles::read(const QString& path) {
    const std::optional<QString> text = readText(path);
    if (!text) return std::nullopt;
    const Ini ini = Platform::parseIni(*text);
    if (path.endsWith(".desktop")) return desktopJob(ini);
    if (path.endsWith(".service") && !ini.groups.isEmpty()) return unitJob(ini);
    return std::nullopt;
}

bool StartupFiles::setAutostartHidden(const QString& userDir, const QString& entryPath, bool hidden) {
    const QString name = QFileInfo(entryPath).fileName();
    if (name.isEmpty() || !name.endsWith(".desktop")) return false;
    const QString target = userDir + '/' + name;
    // Tells whether the entry itself lies in the user's folder, in which case it is edited in
    // place and there is nothing underneath to fall back on.
    const bool ownEntry = QFileInfo(entryPath).absolutePath() == QFileInfo(target).absolutePath();
    bool exists = false;
    if (!safeTarget(target, &exists)) return false;

    QString text;
    if (exists) {
        const std::optional<QString> current = readText(target);
        if (!current) return false;
        text = *current;
        const Ini ini = Platform::parseIni(text);
        if (!hidden && !ownEntry && isTrue(ini.groups.value(kEntryGroup).value(kOverrideKey))) {
            // Our own override goes; the entry underneath decides again, unless it hides itself.
            const std::optional<Job> below = read(entryPath);
            // If the entry underneath is disabled or unreadable, removing the copy would not turn
            // it on, so the copy stays and is rewritten below.
            if (below && !below->disabled) return Platform::removeFile(target);
        }
    } else {
        if (ownEntry) return false;
        if (!hidden) return true; // nothing overrides the entry: it is on already
        const std::optional<QString> source = readText(entryPath);
        if (!source || !Platform::parseIni(*source).groups.contains(kEntryGroup)) return false;
        if (!Platform::makeFolders(userDir)) return false;
        // The marker lets a later call tell this copy from a file the user placed there, which is
        // not removed.
        text = withKey(*source, kOverrideKey, "true");
    }
    text = withKey(text, "Hidden", hidden ? "true" : "false");
    // Hidden=false alone is not enough, because desktopJob also treats this key as disabling. It
    // is changed only when it is false, and not added when absent.
    if (!hidden &&
        isFalse(Platform::parseIni(text).groups.value(kEntryGroup).value("X-GNOME-Autostart-enabled")))
        text = withKey(text, "X-GNOME-Autostart-enabled", "true");
    return write(target, text);
}
