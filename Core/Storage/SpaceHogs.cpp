#include "Core/Storage/SpaceHogs.h"

#include "Core/Base/FileName.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Kernel/FolderReader.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <vector>

namespace {
struct Row {
    const char* title;
    const char* detail;
    const char* relative;
    bool safe;
};
// clang-format off
const Row kRows[] = {
    {"App caches", "Temporary data apps can rebuild. Safe to clear; apps may be slower briefly.", "Library/Caches", true},
    {"Trash", "Files you already deleted.", ".Trash", true},
    {"Downloads", "Installers and files you downloaded. Review before deleting.", "Downloads", false},
    {"Xcode DerivedData", "Build products Xcode regenerates automatically.", "Library/Developer/Xcode/DerivedData", true},
    {"iOS Simulators", "Simulator devices and runtimes.", "Library/Developer/CoreSimulator", false},
    {"iPhone/iPad backups", "Local device backups made by the file manager.", "Library/Application Support/MobileSync/Backup", false},
    {"Mail attachments", "Attachments Mail has downloaded.", "Library/Containers/com.apple.mail/Data/Library/Mail Downloads", true},
    {"Logs", "Diagnostic logs from apps.", "Library/Logs", true},
    {"Homebrew cache", "Downloaded package archives.", "Library/Caches/Homebrew", true},
    {"npm cache", "Node package cache.", ".npm", true},
    {"Docker", "Docker images and containers.", "Library/Containers/com.docker.docker", false},
    {"Messages attachments", "Photos and files from iMessage.", "Library/Messages/Attachments", false},
    {"Photos library", "Your Photos library (use Photos to manage).", "Pictures/Photos Library.photoslibrary", false},
    {"Music & podcasts", "Downloaded music and podcasts.", "Music", false},
};
// clang-format on

bool sameMount(const Platform::EntryStatus& a, const Platform::EntryStatus& b) {
    if (a.device != b.device) return false;
    return a.mountId == 0 || b.mountId == 0 || a.mountId == b.mountId;
}
} // namespace

namespace SpaceHogs {
bool exists(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(FileName::toBytes(path).constData(), &st) == 0;
}

QList<SpaceHog> candidates(const QString& givenHome) {
    const QString home = givenHome.isEmpty() ? Platform::homeFolder() : givenHome;
    QList<SpaceHog> out;
    for (const Row& r : kRows) {
        const QString path = Platform::homePlace(home, QString::fromUtf8(r.relative));
        if (exists(path))
            out.append({QString::fromUtf8(r.title), QString::fromUtf8(r.detail), path, 0, r.safe});
    }
    return out;
}

namespace {
// Every file below `path` (itself when it is a file), links not followed below it, no other mount
// entered. The path itself is followed when it is a link and `follow` says so.
void eachFile(const QString& path, bool follow, const std::function<void(const Platform::EntryStatus&)>& fn) {
    const QByteArray native = FileName::toBytes(path);
    const std::string rootPath(native.constData(), size_t(native.size()));
    Platform::EntryStatus root;
    if (path.isEmpty() || !Platform::statusOf(rootPath, follow, root)) return;
    if (root.kind == Platform::EntryStatus::file) fn(root);
    if (root.kind != Platform::EntryStatus::folder) return;

    std::vector<std::string> folders{rootPath};
    Platform::FolderReader reader;
    bool first = true;
    while (!folders.empty()) {
        const std::string folder = std::move(folders.back());
        folders.pop_back();
        if (!reader.open(folder, first && follow)) continue;
        first = false;
        const char* name = nullptr;
        Platform::EntryStatus st;
        bool known = false;
        while (reader.next(name, st, known)) {
            if (!known) continue;
            if (st.kind == Platform::EntryStatus::file) {
                fn(st);
            } else if (st.kind == Platform::EntryStatus::folder && sameMount(st, root)) {
                folders.push_back(folder == "/" ? "/" + std::string(name) : folder + "/" + name);
            }
        }
        reader.close();
    }
}
} // namespace

qint64 size(const QString& path) {
    qint64 total = 0;
    eachFile(path, true, [&](const Platform::EntryStatus& st) { total += st.blocks * 512; });
    return total;
}

qint64 freedBy(const QStringList& paths) {
    struct Seen {
        qint64 bytes = 0;
        uint32_t names = 0;
        uint32_t links = 0;
    };
    // Each name once: a path given twice, or inside another given, adds no second name.
    QStringList tops;
    for (const QString& p : paths)
        tops << QDir::cleanPath(p);
    tops.sort();
    tops.removeDuplicates();
    const QStringList given = tops;
    tops.removeIf([&](const QString& p) {
        return std::any_of(given.begin(), given.end(),
                           [&](const QString& q) { return q != p && p.startsWith(q == "/" ? q : q + '/'); });
    });
    std::map<std::pair<uint64_t, uint64_t>, Seen> linked;
    qint64 total = 0;
    for (const QString& p : tops)
        eachFile(p, false, [&](const Platform::EntryStatus& st) {
            if (st.links <= 1) {
                total += st.blocks * 512;
                return;
            }
            Seen& s = linked[{st.device, st.inode}];
            s.bytes = st.blocks * 512;
            s.links = st.links;
            ++s.names;
        });
    // A file's blocks go only with its last name.
    for (const auto& [key, s] : linked)
        if (s.names >= s.links) total += s.bytes;
    return total;
}
} // namespace SpaceHogs
