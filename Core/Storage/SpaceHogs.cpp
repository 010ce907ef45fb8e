#include "Core/Storage/SpaceHogs.h"

#include "Core/Base/FileName.h"
#include "Core/Storage/TrashPaths.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Kernel/FolderReader.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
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
// entered. The path itself is followed when it is a link and `follow` says so. `skip`, when
// given, leaves out the items below whose paths it names.
void eachFile(const QString& path, bool follow, const std::function<void(const Platform::EntryStatus&)>& fn,
              const std::function<bool(const std::string&)>& skip = {}) {
    const QByteArray native = FileName::toBytes(path);
    const std::string rootPath(native.constData(), size_t(native.size()));
    Platform::EntryStatus root;
    if (path.isEmpty() || !Platform::statusOf(rootPath, follow, root)) return;
    if (root.kind == Platform::EntryStatus::file) fn(root);
    if (root.kind != Platform::EntryStatus::folder) return;

    std::vector<std::string> folders{rootPath};
    Platform::FolderReader reader;
    bool first = true;
    std::string child;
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
            child.assign(folder == "/" ? std::string() : folder).append("/").append(name);
            if (skip && skip(child)) continue;
            if (st.kind == Platform::EntryStatus::file) {
                fn(st);
            } else if (st.kind == Platform::EntryStatus::folder && sameMount(st, root)) {
                folders.push_back(child);
            }
        }
        reader.close();
    }
}

bool isBelow(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder == "/" ? folder : folder + '/');
}

// The Trash folders that may hold other names of a file on `device`, `near` being one of its
// names: the home Trash when it is on that drive, and the drive's own Trash folders.
QStringList trashesFor(uint64_t device, const QString& near) {
    QStringList out;
    const auto onDevice = [device](const QString& folder) {
        struct stat st {};
        return ::lstat(FileName::toBytes(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
               uint64_t(st.st_dev) == device;
    };
    const QString home = QDir::cleanPath(TrashPaths::homeTrashFiles());
    if (onDevice(home)) out << home;
    // The drive's top folder: the last folder on the way up that is still on it.
    QString top = near;
    while (top != "/") {
        QString up = top.section('/', 0, -2);
        if (up.isEmpty()) up = QStringLiteral("/");
        if (!onDevice(up)) break;
        top = up;
    }
    const QString base = top == "/" ? QString() : top;
    const QString uid = QString::number(::getuid());
    for (const QString& files : {base + "/.Trash/" + uid + "/files", base + "/.Trash-" + uid + "/files"})
        if (!out.contains(files) && onDevice(files)) out << files;
    return out;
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
        QString near; // one of its names, to find its drive's Trash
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
                           [&](const QString& q) { return q != p && isBelow(p, q); });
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
            if (s.near.isEmpty()) s.near = p;
            ++s.names;
        });
    // Names already in the Trash go with the file when the Trash is emptied, which is what the
    // estimate is about; only names anywhere else keep its blocks.
    std::map<uint64_t, QString> devices;
    for (const auto& [key, s] : linked)
        if (s.names < s.links) devices.try_emplace(key.first, s.near);
    for (const auto& [device, near] : devices)
        for (const QString& trash : trashesFor(device, near)) {
            // A Trash inside a given path was walked with it.
            if (std::any_of(tops.begin(), tops.end(), [&](const QString& t) { return isBelow(trash, t); }))
                continue;
            std::vector<std::string> inside;
            for (const QString& t : tops)
                if (isBelow(t, trash)) inside.push_back(FileName::toStd(t));
            eachFile(
                trash, false,
                [&](const Platform::EntryStatus& st) {
                    if (st.links <= 1) return;
                    const auto it = linked.find({st.device, st.inode});
                    if (it != linked.end()) ++it->second.names;
                },
                [&](const std::string& path) {
                    return std::find(inside.begin(), inside.end(), path) != inside.end();
                });
        }
    // A file's blocks go only with its last name.
    for (const auto& [key, s] : linked)
        if (s.names >= s.links) total += s.bytes;
    return total;
}
} // namespace SpaceHogs
