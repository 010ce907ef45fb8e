/*
 * Finds space that can be given back in the user's folders and removes the rows picked from the
 * result. A scan sizes caches, logs, fixed tables of known folders, Downloads, offloadable cloud
 * files and the Trash, and returns the categories that have items, each item carrying its path and
 * the root it was found under. Cleaning takes such items back, checks them against roots
 * recomputed from the same options, and sends each one to cloud eviction, Trash emptying, the
 * administrator's script or a move to the Trash. Folders and callbacks come from one Options
 * value, completed by the constructor.
 */
#include "Core/Cleanup/CleanupScanner.h"

#include "Core/Base/FileName.h"
#include "Core/Base/Shell.h"
#include "Core/Cleanup/CloudOffload.h"
#include "Core/Cleanup/TrashEmptier.h"
#include "Core/Storage/CleanupUndo.h"
#include "Core/Storage/SpaceHogs.h"
#include "Core/Storage/StorageActions.h"
#include "Core/Storage/TrashPaths.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Kernel/ContentFile.h"
#include "Platform/Kernel/FolderReader.h"
#include "Platform/Kernel/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using Rows = QList<std::pair<QString, QString>>;

// Relative to the home folder; ".cache/", ".config/" and ".local/share/" follow the XDG folders.
// clang-format off
const Rows kAiRows = {
    {".ollama/models", "Ollama models"},
    {".lmstudio/models", "LM Studio models"},
    {".cache/lm-studio", "LM Studio cache"},
    {".cache/huggingface", "Hugging Face cache"},
    {".config/Cursor/Cache", "Cursor cache"},
    {".config/Cursor/CachedData", "Cursor cached data"},
    {".config/Code/Cache", "VS Code cache"},
    {".config/Code/CachedData", "VS Code cached data"},
    {".config/Code/CachedExtensionVSIXs", "VS Code extension downloads"},
    {".bun/install/cache", "Bun cache"},
};
// A row added here or to the AI table is also picked up by roots(), so its items can be cleaned
// without further changes. If its folder lies directly in the cache folder, kCacheSkip needs its
// name too, or the same bytes are listed twice.
const Rows kDevRows = {
    {".npm/_cacache", "npm cache"},
    {".cache/yarn", "Yarn cache"},
    {".cache/pip", "pip cache"},
    {".cache/Homebrew", "Homebrew downloads"},
    {".cache/CocoaPods", "CocoaPods cache"},
    {".gradle/caches", "Gradle cache"},
    {".cache/go-build", "Go build cache"},
    {".cargo/registry/cache", "Rust crate cache"},
    {".local/share/pnpm/store", "pnpm store"},
};
// Names the other rows report, and the other platform's system caches.
const QStringList kCacheSkip = {"com.apple.HomeKit", "CloudKit", "com.apple.ap.adprivacyd", "Homebrew", "pip",
                                "Yarn", "yarn", "CocoaPods", "go-build", "huggingface", "lm-studio"};
// Compared with the lower-cased last suffix, so entries are in lower case and without a dot.
const QStringList kInstallerExtensions = {"dmg", "pkg", "zip", "iso", "xip", "mpkg", "deb", "rpm",
                                          "appimage", "flatpak", "flatpakref", "snap", "run"};
// clang-format on

constexpr qint64 kOldAfter = 7776000; // 90 days

// One category's fixed texts. scan() refers to the rows of kMeta by position, so inserting or
// reordering a row there means changing the numbers it passes to category().
struct Meta {
    const char* id;
    const char* title;
    const char* detail;
    const char* symbol;
    bool safe;
};
// clang-format off
const Meta kMeta[] = {
    {"caches", "App caches", "Temporary files apps rebuild automatically. Apps may be a little slower the first time you open them.", "shippingbox", true},
    {"logs", "Logs", "Diagnostic logs written by apps. Only needed when troubleshooting.", "doc.text", true},
    {"ai", "AI models & editor caches", "Local AI models (Ollama, LM Studio, Hugging Face), code-editor caches, Xcode archives and simulators. Nothing here is ticked for you: models take a long time to download again, and archives are needed to read old crash reports.", "brain", false},
    {"dev", "Developer junk", "Build products and package caches. Tools download or rebuild them when needed.", "hammer", true},
    {"installers", "Installers in Downloads", "Disk images and packages you've probably already installed. Review before removing.", "arrow.down.circle", false},
    {"olddownloads", "Old downloads", "Files in Downloads you haven't opened in 90 days.", "clock.arrow.circlepath", false},
    {"mail", "Mail attachments", "Copies of attachments you opened in Mail. The originals stay in your email.", "envelope", true},
    {"cloud", "Downloaded cloud files", "Big cloud-drive files stored on this computer. Offloading removes only the local copy — they stay in the cloud and download again when you open them.", "icloud.and.arrow.down", true},
    {"trash", "Trash", "Files you already deleted. Emptying the Trash deletes them for good and frees this space; it cannot be undone.", "trash", true},
};
// clang-format on

CleanupCategory category(int index, QList<CleanupItem> items) {
    // The index is not range-checked. The texts are converted as UTF-8 because some hold
    // characters outside ASCII, such as the long dash in the cloud row.
    const Meta& m = kMeta[index];
    return {QString::fromUtf8(m.id),     QString::fromUtf8(m.title), QString::fromUtf8(m.detail),
            QString::fromUtf8(m.symbol), std::move(items),           m.safe};
}

void largestFirst(QList<CleanupItem>& items) {
    // Stable, so items of equal size keep the order they came in, which for folder listings is by
    // name.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.size > b.size; });
}

// A folder's entries by name, each a path text that names the file whatever its bytes.
QStringList names(const QString& folder) {
    QStringList out;
    DIR* d = ::opendir(FileName::toBytes(folder).constData());
    // A missing or unreadable folder gives an empty list, so callers can walk optional places
    // without checking for them first.
    if (!d) return out;
    while (const dirent* e = ::readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            out << FileName::fromBytes(QByteArrayView(e->d_name, qsizetype(std::strlen(e->d_name))));
    ::closedir(d);
    // readdir() promises no order; sorting makes repeated scans list the same things in the same
    // order.
    out.sort();
    return out;
}

bool lstatOf(const QString& path, struct stat& st) {
    // lstat describes a link itself, not its target; the folder and owner checks that use this
    // rely on it.
    return ::lstat(FileName::toBytes(path).constData(), &st) == 0;
}

bool isRealFolder(const QString& path) {
    struct stat st {};
    // A link to a folder does not pass, so the scan does not walk through it into some other
    // place.
    return lstatOf(path, st) && S_ISDIR(st.st_mode);
}

bool isLogName(const QString& name) {
    return name == "log" || name == "logs" || name.endsWith(".log");
}

bool below(const QString& path, const QString& root) {
    // The slash keeps siblings apart: /a/bc is not below /a/b. The root itself counts, because the
    // table rows, the Trash and the package archive are items whose path is their own root.
    return !root.isEmpty() && (path == root || path.startsWith(root + '/'));
}
} // namespace

CleanupScanner::Options CleanupScanner::Options::inHome(const QString& givenHome) {
    Options o;
    o.home = QDir::cleanPath(givenHome);
    o.cacheDir = o.home + "/.cache";
    o.stateDir = o.home + "/.local/state";
    o.dataDir = o.home + "/.local/share";
    o.configDir = o.home + "/.config";
    o.downloads = o.home + "/Downloads";
    // Built from dataDir, so whoever changes dataDir afterwards has to build this list again, as
    // system() does.
    o.applicationDirs = {o.dataDir + "/applications", o.dataDir + "/flatpak/exports/share/applications"};
    o.uid = ::getuid();
    o.sizeOf = &CleanupScanner::allocatedSize;
    // Through the shared action, so the scanned tree and the other screens hear of the move.
    o.moveToTrash = [](const QString& path, QString* inTrash) {
        const StorageActions::Result r = StorageActions::moveToTrash({{path, true}});
        // An empty list of moved items is the sign of failure; clean() then gives a reason and
        // leaves the item uncounted.
        if (r.moved.isEmpty()) return false;
        if (inTrash) *inTrash = r.moved.first().pathInTrash;
        return true;
    };
    o.runAdmin = [](const QString& script) {
        // Exit status and prompt problem are kept apart: clean() counts the run as done only with
        // status 0 and no problem, and shows the problem text when there is one.
        const ShellResult r = Shell::runAsAdminFull(script);
        return AdminOutcome(r.exitCode, Shell::adminPromptProblem(r));
    };
    o.cloud = std::make_shared<NoCloudProvider>();
    return o;
}

CleanupScanner::Options CleanupScanner::Options::system() {
    using Platform::XdgBase;
    // Starts from the plain home layout and overrides what the session's XDG settings may place
    // elsewhere.
    Options o = inHome(Platform::homeFolder());
    o.cacheDir = Platform::xdgHome(XdgBase::cache, o.home);
    o.stateDir = Platform::xdgHome(XdgBase::state, o.home);
    o.dataDir = Platform::xdgHome(XdgBase::data, o.home);
    o.configDir = Platform::xdgHome(XdgBase::config, o.home);
    o.downloads = Platform::userFolder(Platform::UserDir::downloads, o.home);
    o.applicationDirs = {o.dataDir + "/applications", o.dataDir + "/flatpak/exports/share/applications"};
    // The shared folders come after the user's own, so prettyName(), which takes the first entry
    // that has a name, prefers the user's version.
    const QStringList shared = Platform::xdgDataDirs() + QStringList{"/var/lib/flatpak/exports/share"};
    for (const QString& d : shared)
        o.applicationDirs << d + "/applications";
    return o;
}

CleanupScanner::CleanupScanner(Options options) : m_o(std::move(options)) {
    // Only callbacks the caller left empty are filled in. The rest of the class calls them without
    // a check, so all four must be set from here on.
    const Options fallback = Options::inHome(m_o.home.isEmpty() ? Platform::homeFolder() : m_o.home);
    if (!m_o.sizeOf) m_o.sizeOf = fallback.sizeOf;
    if (!m_o.moveToTrash) m_o.moveToTrash = fallback.moveToTrash;
    if (!m_o.runAdmin) m_o.runAdmin = fallback.runAdmin;
    if (!m_o.cloud) m_o.cloud = fallback.cloud;
}

qint64 CleanupScanner::allocatedSize(const QString& path) {
    // What removing it gives back: a hard-linked file counts only when all its names are inside.
    return SpaceHogs::freedBy({path});
}

QString CleanupScanner::trashPath() const {
    return m_o.dataDir + "/Trash";
}

QString CleanupScanner::prettyName(const QString& name) const {
    // Only names with a dot are looked up, as desktop IDs have one; a plain name such as mesa
    // costs no file reads. A slash is refused because the name becomes part of a path.
    if (!name.contains('.') || name.contains('/')) return name;
    static const QRegularExpression nameLine("^Name\\s*=\\s*(.+)$");
    for (const QString& dir : m_o.applicationDirs) {
        // Reads at most 1 MiB (1 << 20 bytes).
        const Platform::FileRead entry = Platform::readNamedFile(dir + "/" + name + ".desktop", 1 << 20);
        if (entry.status != Platform::FileRead::read) continue;
        bool inEntry = false;
        for (const QString& raw : QString::fromUtf8(entry.bytes).split('\n')) {
            const QString line = raw.trimmed();
            // Each group header switches this on or off, so a Name line in another group, such as
            // a desktop action's, is not taken for the app's. Translated lines like Name[de]= do
            // not match the pattern either.
            if (line.startsWith('[')) inEntry = line == "[Desktop Entry]";
            const QRegularExpressionMatch m = nameLine.match(line);
            // For org.example.App with the line Name=Example this gives "Example —
            // org.example.App", so the folder's real name stays visible.
            if (inEntry && m.hasMatch()) return m.captured(1).trimmed() + QString::fromUtf8(" — ") + name;
        }
    }
    return name;
}

QList<CleanupItem> CleanupScanner::children(const QString& folder, qint64 minSize, const QStringList& skip,
                                            bool select) const {
    QList<CleanupItem> out;
    for (const QString& name : names(folder)) {
        // Skip words match as case-sensitive prefixes, not whole names: "go-build" also skips
        // "go-build-old". The test comes before the sizing, which may have to walk a whole tree.
        if (std::any_of(skip.begin(), skip.end(), [&](const QString& s) { return name.startsWith(s); }))
            continue;
        const QString path = folder + "/" + name;
        const qint64 size = m_o.sizeOf(path);
        if (size < minSize) continue;
        // The root recorded is the listed folder, not the item, so that folder must be among
        // roots() for the item to be cleanable.
        out.append({path, prettyName(name), size, select, true, folder});
    }
    largestFirst(out);
    return out;
}

QString CleanupScanner::place(const QString& relative) const {
    // The cut leaves the slash in place: ".cache/pip" without its first 6 characters is "/pip",
    // which is appended to cacheDir. The 7 and 12 below are the lengths of ".config" and
    // ".local/share".
    if (relative.startsWith(".cache/")) return m_o.cacheDir + relative.mid(6);
    if (relative.startsWith(".config/")) return m_o.configDir + relative.mid(7);
    if (relative.startsWith(".local/share/")) return m_o.dataDir + relative.mid(12);
    return m_o.home + "/" + relative;
}

QList<CleanupItem> CleanupScanner::table(const Rows& rows, qint64 above, bool select) const {
    QList<CleanupItem> out;
    for (const auto& [relative, title] : rows) {
        const QString path = place(relative);
        if (!Platform::existsNoFollow(FileName::toBytes(path).toStdString())) continue;
        const qint64 size = m_o.sizeOf(path);
        // The limit is exclusive here, while children() and logs() accept an item of exactly their
        // minimum. Rows keep the table's order unless the caller sorts them.
        if (size > above) out.append({path, title, size, select, true, path});
    }
    return out;
}

QList<CleanupItem> CleanupScanner::logs() const {
    constexpr qint64 kMin = 100000;
    QList<CleanupItem> out;
    // Items added here come ticked; the root is passed in because two different folders feed the
    // list.
    auto add = [&](const QString& path, const QString& name, const QString& root) {
        const qint64 size = m_o.sizeOf(path);
        if (size >= kMin) out.append({path, name, size, true, true, root});
    };
    // The rest of the state folder is apps' state (volumes, editor history): only logs by name.
    for (const QString& name : names(m_o.stateDir)) {
        const QString path = m_o.stateDir + "/" + name;
        if (isLogName(name)) {
            add(path, prettyName(name), m_o.stateDir);
        } else if (isRealFolder(path)) {
            // Looks just one level down: app/logs is found, app/data/logs is not. Only the
            // matching entry is listed, so the app's other state stays out.
            for (const QString& inner : names(path))
                if (isLogName(inner)) add(path + "/" + inner, prettyName(name) + "/" + inner, m_o.stateDir);
        }
    }
    for (const QString& name : names(m_o.crashDir)) {
        const QString path = m_o.crashDir + "/" + name;
        struct stat st {};
        // Only regular files owned by this user are taken; another user's reports and links are
        // left out.
        if (lstatOf(path, st) && S_ISREG(st.st_mode) && st.st_uid == m_o.uid) add(path, name, m_o.crashDir);
    }
    // Sorted before the journal row is added, so that row stays last whatever its size.
    largestFirst(out);

    // The user's journal is the system's to rotate: listed for its size, never acted on.
    qint64 journal = 0;
    const QString prefix = QStringLiteral("user-%1").arg(m_o.uid);
    for (const QString& machine : names(m_o.journalDir)) {
        const QString folder = m_o.journalDir + "/" + machine;
        if (!isRealFolder(folder)) continue;
        for (const QString& name : names(folder))
            if (name.startsWith(prefix) && (name.endsWith(".journal") || name.endsWith(".journal~")) &&
                (name.size() == prefix.size() + 8 || !name.at(prefix.size()).isDigit()))
                journal += m_o.sizeOf(folder + "/" + name);
    }
    if (journal >= kMin)
        out.append({m_o.journalDir, "Your session journal (rotated by the system)", journal, false, false,
                    m_o.journalDir});
    return out;
}

bool CleanupScanner::downloadsUsable() const {
    // A Downloads folder that is the home itself, or lies outside it, would offer the user's
    // whole home (or someone else's files) as "downloads".
    const QString d = QDir::cleanPath(m_o.downloads);
    // The trailing slash demands a place strictly below the home folder, and a Downloads that is
    // itself a link is refused. scan() and roots() both ask this, so they agree on whether
    // Downloads counts.
    return !m_o.downloads.isEmpty() && d.startsWith(m_o.home + '/') && isRealFolder(d);
}

QList<CleanupItem> CleanupScanner::appCaches() const {
    QList<CleanupItem> caches = children(m_o.cacheDir, 1000000, kCacheSkip, true);
    const QString flatpaks = m_o.home + "/.var/app";
    for (const QString& id : names(flatpaks)) {
        const QString path = flatpaks + "/" + id + "/cache";
        if (!isRealFolder(path)) continue;
        const qint64 size = m_o.sizeOf(path);
        // The size limit is the one used for the cache folder above. The root is the folder
        // holding all the sandboxes, which is the one roots() lists, not this single cache.
        if (size >= 1000000) caches.append({path, prettyName(id), size, true, true, flatpaks});
    }
    largestFirst(caches);
    return caches;
}

QList<CleanupCategory> CleanupScanner::scan() const {
    QList<CleanupCategory> all;
    all << category(0, appCaches()) << category(1, logs());

    // Only rows above 50 MB (50,000,000 bytes) appear, and none is ticked.
    QList<CleanupItem> ai = table(kAiRows, 50000000, false);
    largestFirst(ai);
    all << category(2, ai);

    QList<CleanupItem> dev = table(kDevRows, 1000000, true);
    if (Platform::existsNoFollow(FileName::toBytes(m_o.aptArchives).toStdString())) {
        const qint64 size = m_o.sizeOf(m_o.aptArchives);
        // Not ticked, unlike the other rows here, and removed differently: clean() recognises this
        // path and runs the administrator's script instead of moving it to the Trash.
        if (size > 1000000)
            dev.append({m_o.aptArchives, "Downloaded packages", size, false, true, m_o.aptArchives});
    }
    all << category(3, dev);

    QList<CleanupItem> installers, old;
    if (downloadsUsable()) {
        const QString d = QDir::cleanPath(m_o.downloads);
        const QStringList entries = names(d);
        QStringList installerPaths;
        for (const QString& name : entries) {
            // Only the last suffix counts and case does not: Setup.DMG is an installer,
            // tool.tar.gz is not. There is no minimum size here.
            if (!kInstallerExtensions.contains(QFileInfo(name).suffix().toLower())) continue;
            const QString path = d + "/" + name;
            installers.append({path, name, m_o.sizeOf(path), false, true, d});
            installerPaths << path;
        }
        largestFirst(installers);

        // A now of 0 means the current clock. With now at 10,000,000 the cutoff is 2,224,000, and
        // an entry last used at exactly that second is still too recent to list.
        const qint64 cutoff = (m_o.now ? m_o.now : QDateTime::currentSecsSinceEpoch()) - kOldAfter;
        // relatime keeps access times to a day; a noatime mount has only modification times.
        const bool atimes = Platform::recordsAccessTimes(FileName::toBytes(d).toStdString());
        for (const QString& name : entries) {
            const QString path = d + "/" + name;
            // Keeps a file from appearing both as an installer and as an old download, which would
            // count its size twice.
            if (installerPaths.contains(path)) continue;
            struct stat st {};
            qint64 lastUse = 0; // unreadable: the distant past
            // The later of the two times is used, so a file that was written long ago but read
            // last week is not called old. Folders are judged by their own times, not by those of
            // their contents.
            if (lstatOf(path, st))
                lastUse = atimes ? std::max(st.st_mtim.tv_sec, st.st_atim.tv_sec) : st.st_mtim.tv_sec;
            // The time check comes before the sizing, so recent folders are not walked.
            if (lastUse >= cutoff) continue;
            const qint64 size = m_o.sizeOf(path);
            if (size > 5000000) old.append({path, name, size, false, true, d});
        }
        largestFirst(old);
    }
    all << category(4, installers) << category(5, old);

    // No mail client keeps attachment copies in a known place here: the category never appears.
    all << category(7, CloudOffload::downloadedFiles(*m_o.cloud, 20000000));

    // Adds one category or none, since trashCategory() returns a list.
    all << trashCategory();

    // Empty categories go last of all, so a position in the result does not match the kMeta index;
    // callers have to tell categories apart by id.
    all.erase(
        std::remove_if(all.begin(), all.end(), [](const CleanupCategory& c) { return c.items.isEmpty(); }),
        all.end());
    return all;
}

QList<CleanupCategory> CleanupScanner::trashCategory() const {
    const qint64 trash = m_o.sizeOf(trashPath());
    // An empty Trash gives no category at all.
    if (trash <= 0) return {};
    return {category(8, {{trashPath(), "Everything in the Trash", trash, false, true, trashPath()}})};
}

bool CleanupScanner::actionAllowed(const CleanupItem& item) const {
    // The item comes from the caller and may be stale, so its path is checked as text first, and
    // the disk is asked only at the end.
    if (!item.removable || !TrashPaths::isPlain(item.path) || !below(item.path, item.root)) return false;
    // Roots are compared as exact text, so scan() and roots() must build them in the same way; a
    // root that is no longer offered, such as a Downloads folder that became unusable, refuses its
    // items.
    if (!roots().contains(item.root)) return false;
    // Still there, a link counting as itself.
    return Platform::existsNoFollow(FileName::toBytes(item.path).toStdString());
}

QStringList CleanupScanner::roots() const {
    // Every folder a scan takes items from; the table places are their own roots.
    QStringList r = {m_o.cacheDir, m_o.home + "/.var/app", m_o.stateDir, m_o.crashDir,
                     trashPath(),  m_o.aptArchives};
    // Cleaned just as scan() does it, otherwise the root texts would differ and every download
    // would be refused.
    if (downloadsUsable()) r << QDir::cleanPath(m_o.downloads);
    for (const auto& row : kAiRows + kDevRows)
        r << place(row.first);
    // Passes through place() like the scan's own rows, so the XDG folders apply to both.
    return r;
}

CleanupScanner::CleanResult CleanupScanner::clean(const QList<CleanupItem>& items) const {
    CleanResult result;
    QList<CleanupItem> cloud;
    // Cloud files are picked out first and evicted together. They must not reach the loop below,
    // which would move them to the Trash instead of dropping only the local copy.
    for (const CleanupItem& i : items)
        if (i.removable && TrashPaths::isPlain(i.path) && CloudOffload::isCloudPath(*m_o.cloud, i.path))
            cloud << i;
    result.total = CloudOffload::evict(*m_o.cloud, cloud, &result.handled);

    // What emptying frees is what the Trash held before this run moved anything into it: the
    // moves are counted by their own sizes.
    const bool emptying = std::any_of(items.begin(), items.end(), [&](const CleanupItem& i) {
        return i.path == trashPath() && i.root == trashPath();
    });
    // Measured before the loop, while nothing has been moved yet; it is the upper limit for what
    // emptying may add to the total.
    const qint64 trashAtStart = emptying ? m_o.sizeOf(trashPath()) : 0;
    QList<CleanupUndo::Entry> entries;
    // One item moved to the Trash in this run, remembered so that the end can tell whether it is
    // still there.
    struct Move {
        QString inTrash;
        bool emptiedAfter = false; // the Trash was emptied whole after it went there
    };
    QList<Move> moves;
    const auto why = [&result](const QString& reason) {
        // Many items can fail for the same cause, so each reason is kept once.
        if (!result.reasons.contains(reason)) result.reasons << reason;
    };
    for (const CleanupItem& item : items) {
        // Skipped whether or not the eviction worked; evict() is what fills in the handled cloud
        // paths.
        if (cloud.contains(item)) continue;
        if (!actionAllowed(item)) {
            // Rows that were never removable, like the session journal, are passed over without
            // giving a reason.
            if (item.removable) why(QStringLiteral("Some were no longer where the scan found them."));
            continue;
        }
        if (item.path == trashPath() && item.root == trashPath()) {
            const qint64 before = m_o.sizeOf(item.path);
            TrashEmptier::empty(item.path);
            const qint64 left = m_o.sizeOf(item.path);
            // If the Trash held 100 at the start and this run already moved 30 into it, before is
            // 130 and left is 0, but only 100 is added: the 30 was counted when it was moved. The
            // lower limit keeps a Trash that grew meanwhile from reducing the total.
            result.total += std::clamp<qint64>(before - left, 0, trashAtStart);
            StorageActions::announceEmptied(item.path + QStringLiteral("/files"));
            // Only a Trash measured as empty counts as handled, and it marks just the moves made
            // so far. Items moved later in the loop stay unmarked, because they are still there.
            // After a partial emptying the total still includes what was freed.
            if (left == 0) {
                result.handled << item.path;
                for (Move& m : moves)
                    m.emptiedAfter = true;
            } else {
                why(QStringLiteral("Some of the Trash could not be deleted: it may be in use or belong to "
                                   "another user."));
            }
        } else if (item.path == m_o.aptArchives && item.root == m_o.aptArchives) {
            // The package manager clears its own cache, with the administrator's approval. Fixed
            // text: nothing of the scan reaches the administrator's shell.
            const qint64 before = m_o.sizeOf(item.path);
            const AdminOutcome run = m_o.runAdmin(QString::fromUtf8(kAptScript));
            if (run.problem.isEmpty() && run.exitCode == 0) {
                // Counts what really went by measuring again; a cache that grew in the meantime
                // adds 0 instead of a negative amount.
                result.total += std::max<qint64>(0, before - m_o.sizeOf(item.path));
                result.handled << item.path;
                StorageActions::announceEmptied(item.path);
            } else {
                why(QStringLiteral("The downloaded packages were kept: ") +
                    (run.problem.isEmpty() ? QStringLiteral("the administrator's approval was not given.")
                                           : run.problem));
            }
        } else {
            QString inTrash;
            if (!m_o.moveToTrash(item.path, &inTrash)) {
                why(QStringLiteral("Some may be in use, on a volume without a Trash, or protected by the "
                                   "system."));
                continue;
            }
            // Uses the size from the scan, not a new measurement, so the total matches what the
            // rows showed.
            result.total += item.size;
            result.handled << item.path;
            ++result.movedToTrash;
            moves.append({inTrash, false});
            // Only moves whose place in the Trash is known can be recorded. One without it still
            // counts as moved, and as left in the Trash unless a later emptying marked it.
            if (!inTrash.isEmpty()) entries.append({item.path, inTrash, item.size});
        }
    }
    // Where the moved items are now: still in the Trash, or deleted with it.
    for (const Move& m : moves)
        if (m.inTrash.isEmpty() ? !m.emptiedAfter : Platform::existsNoFollow(FileName::toStd(m.inTrash)))
            ++result.leftInTrash;
    // One call after the loop hands over all the run's recorded moves together; when nothing was
    // moved, the list is empty.
    CleanupUndo::save(entries);
    return result;
}
