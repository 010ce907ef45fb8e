/*
 * Reads folders on the calling thread and blocks until done. Both loads collect a folder's items
 * with readFolder and turn them into entries with entryOf: listDirectory does so for one folder,
 * while walk hands a Walker the root and lets it descend depth first. The walker reads a folder
 * completely before it enters a subfolder, and it shares one counter, one result and one m_done
 * flag across the recursion. Once m_done is set, each level returns without taking another item.
 */
#include "Core/Storage/BrowserLoad.h"

#include "Core/Base/FileName.h"
#include "Core/Storage/FileCategory.h"
#include "Platform/Kernel/FolderReader.h"

#include <QFile>
#include <chrono>
#include <cstring>
#include <unordered_set>

namespace {
using Platform::EntryStatus;

// The status may be used only when known is true.
struct Item {
    std::string name;
    EntryStatus status;
    bool known = false;
};

// False means that the folder could not be opened or that reading broke off. In the second case
// out keeps the items read so far, and both callers use them.
bool readFolder(const std::string& path, std::vector<Item>& out) {
    Platform::FolderReader reader;
    if (!reader.open(path)) return false;
    const char* name = nullptr;
    Item item;
    while (reader.next(name, item.status, item.known)) {
        item.name = name;
        out.push_back(item);
    }
    return !reader.failed();
}

// The two byte arrays borrow the caller's memory instead of copying it, so path and name must stay
// unchanged until fromStatus returns.
BrowserEntry entryOf(const std::string& path, const char* name, const EntryStatus& st) {
    return BrowserEntry::fromStatus(QByteArray::fromRawData(path.data(), qsizetype(path.size())),
                                    QByteArray::fromRawData(name, qsizetype(std::strlen(name))), st);
}

// As the scan and the listing take it, so a search of a kind finds what their rows count.
QString extOf(const std::string& name) {
    return FileName::fromBytes(FileCategories::extensionOf(name));
}

// Identifies a file whatever its name; an inode number alone is unique only within its device.
struct DevIno {
    uint64_t dev, ino;
    bool operator==(const DevIno&) const = default;
};
struct DevInoHash {
    // Different pairs may collide, as inode 2 on device 5 and inode 1 on device 36 both give 67;
    // operator== then tells them apart.
    size_t operator()(const DevIno& d) const { return std::hash<uint64_t>()(d.ino * 31 + d.dev); }
};

// Good for one run: the result is moved out at the end, and m_seen and m_done are not reset. The
// filter and the stop function are held by reference and must outlive the walker.
class Walker {
public:
    Walker(const StorageFilterSpec& spec, int limit, qint64 now,
           const std::function<bool(qint64, qint64)>& stop, double tick)
        : m_spec(spec), m_limit(limit), m_now(now), m_stop(stop),
          m_tick(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(tick))) {}

    BrowserLoad::WalkResult run(const std::string& root) {
        EntryStatus st;
        // A root that cannot be read or is not a folder gives an empty result, not an error.
        if (!Platform::statusOf(root, true, st) || st.kind != EntryStatus::folder) return {};
        m_device = st.device;
        m_mount = st.mountId;
        m_last = Clock::now();
        std::string path = root;
        // "/data/" becomes "/data", so that children read "/data/x" and not "/data//x"; a lone "/"
        // is kept.
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        folder(path, true);
        m_result.scanned = m_scanned;
        return std::move(m_result);
    }

private:
    using Clock = std::chrono::steady_clock;

    // False once the walk is to end.
    bool ticked() {
        const auto t = Clock::now();
        // With a tick of 0.2 s, an item finished 0.15 s after the last question passes without
        // asking. The answer is then true even if m_done is set, which is why folder() tests the
        // flag itself.
        if (t - m_last <= m_tick) return true;
        m_last = t;
        if (m_stop && m_stop(m_scanned, m_result.matches.size())) m_done = true;
        return !m_done;
    }

    void folder(const std::string& path, bool isRoot) {
        std::vector<Item> items;
        // A folder that gives no items because of a failure counts as one scanned item. One that
        // failed halfway is still walked for what it gave.
        if (!readFolder(isRoot && path.empty() ? std::string("/") : path, items) && items.empty()) {
            ++m_scanned;
            ticked();
            return;
        }
        // One buffer serves all the children. A nested folder() sees it as its path, and it is
        // reassigned only after that call has returned.
        std::string child;
        for (const Item& item : items) {
            if (m_done) return;
            child.assign(path == "/" ? std::string() : path).append("/").append(item.name);
            if (!item.known) {
                ++m_scanned;
            } else if (item.status.kind == EntryStatus::folder) {
                // The device alone does not tell a bind mount from its source, so the mount number
                // is compared too. A number of 0 on either side leaves the decision to the device.
                const bool sameMount =
                    item.status.device == m_device &&
                    (item.status.mountId == 0 || m_mount == 0 || item.status.mountId == m_mount);
                if (sameMount) folder(child, false);
            } else if (item.status.kind == EntryStatus::file) {
                file(child, item);
            }
            if (m_done || !ticked()) return;
        }
    }

    void file(const std::string& path, const Item& item) {
        const EntryStatus& st = item.status;
        // Only files with several links are remembered, which keeps the set small. A second name
        // is dropped before it is counted or matched.
        if (st.links > 1 && !m_seen.insert({st.device, st.inode}).second) return;
        ++m_scanned;
        FileFacts f;
        f.ext = extOf(item.name);
        // Counted as BrowserEntry::fromStatus does, so the filter tests the size the row will
        // show: 8 blocks are 4096 bytes, whatever the file's length.
        f.size = st.blocks * 512;
        f.modified = st.mtime;
        f.accessed = st.atime;
        f.created = st.btime > 0 ? st.btime : st.mtime;
        if (!m_spec.matches(f, m_now)) return;
        // A match past the limit only says that the list is cut.
        if (m_result.matches.size() >= m_limit) {
            m_result.truncated = true;
            m_done = true;
            return;
        }
        m_result.matches.append(entryOf(path, item.name.c_str(), st));
    }

    const StorageFilterSpec& m_spec;
    const int m_limit;
    const qint64 m_now;
    const std::function<bool(qint64, qint64)>& m_stop;
    const Clock::duration m_tick;
    Clock::time_point m_last;
    uint64_t m_device = 0;
    uint64_t m_mount = 0;
    // Counts files, items without a status and unreadable folders; a folder that was read adds
    // nothing itself.
    qint64 m_scanned = 0;
    bool m_done = false;
    std::unordered_set<DevIno, DevInoHash> m_seen;
    BrowserLoad::WalkResult m_result;
};
} // namespace

QList<BrowserEntry> BrowserLoad::listDirectory(const QString& folder) {
    QList<BrowserEntry> out;
    std::string path = FileName::toBytes(folder).toStdString();
    std::vector<Item> items;
    readFolder(path, items);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // Empty for the root folder, so that an item there becomes "/etc" and not "//etc".
    const std::string prefix = path == "/" ? std::string() : path;
    out.reserve(qsizetype(items.size()));
    for (const Item& item : items) {
        if (!item.known || item.status.kind == EntryStatus::other) continue;
        out.append(entryOf(prefix + "/" + item.name, item.name.c_str(), item.status));
    }
    return out;
}

BrowserLoad::WalkResult BrowserLoad::walk(const QString& root, const StorageFilterSpec& spec, int limit,
                                          qint64 now, const std::function<bool(qint64, qint64)>& shouldStop,
                                          double tick) {
    return Walker(spec, limit, now, shouldStop, tick).run(FileName::toBytes(root).toStdString());
}
