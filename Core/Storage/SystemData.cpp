/*
 * Builds a list of large, easily overlooked storage items from a fixed table of known places.
 * `scan` turns each row into absolute paths, adds up what exists there, reads the kernel's swap
 * table and hands the measurements to `assemble`, which drops small rows and sorts the rest. Table
 * rows, path lists and sizes are matched by position alone, so all three must keep the same order.
 * A missing measurement is carried as an absent value, distinct from zero, until the list is
 * sorted.
 */
#include "Core/Storage/SystemData.h"

#include "Core/Storage/SpaceHogs.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Kernel/Roots.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
// One entry of the table. Its texts are copied unchanged into the resulting item, and the sizes of
// its paths are added into a single figure.
struct Row {
    const char* title;
    const char* symbol;
    QStringList paths; // below the home folder unless absolute
    const char* detail;
    const char* verdict;
    bool safe;
};

// clang-format off
const QList<Row>& rows() {
    // Built once, on first use. The order matters beyond lookup: rows of equal size appear in the
    // result in this order.
    static const QList<Row> table = {
        {"iPhone & iPad backups", "iphone", {"Library/Application Support/MobileSync/Backup"},
         "Full backups made when you synced a device with this computer.",
         "Safe to delete old ones if the device backs up to iCloud, or you have a newer backup. Manage them in the file manager → your iPhone → Manage Backups.", false},
        {"iOS update files", "arrow.down.circle", {"Library/iTunes/iPhone Software Updates"},
         "Software updates downloaded for an iPhone or iPad.",
         "Safe to delete — they download again if needed.", true},
        {"Screen saver & wallpaper videos", "tv", {"/Library/Application Support/com.apple.idleassetsd/Customer"},
         "The moving aerial videos the system downloads for the lock screen and wallpaper.",
         "Remove them by choosing a still wallpaper in the system settings; the system re-downloads what you pick.", true},
        {"Xcode & simulators", "hammer",
         {"Library/Developer/Xcode/DerivedData", "Library/Developer/Xcode/Archives",
          "Library/Developer/CoreSimulator/Devices", "Library/Developer/Xcode/iOS DeviceSupport"},
         "Build products, app archives, simulator phones and device-support files from Xcode.",
         "Build products and device support are safe (see Cleanup → Developer junk). Keep Archives you may need for crash reports.", false},
        {"Docker disk image", "shippingbox", {"Library/Containers/com.docker.docker/Data/vms"},
         "One big file holding every Docker image and container.",
         "Don't delete the file — shrink it from Docker (docker system prune) instead.", false},
        {"Virtual machines", "desktopcomputer",
         {"Parallels", "Library/Containers/com.utmapp.UTM/Data/Documents", "Virtual Machines.localized"},
         "Parallels, UTM or VMware machines — each one is a whole computer on disk.",
         "Delete machines you no longer use from inside that app.", false},
        {"App caches", "shippingbox", {"Library/Caches"},
         "Temporary files apps rebuild automatically.", "Safe — see Cleanup → App caches.", true},
        {"Logs", "doc.text", {"Library/Logs"},
         "Diagnostic logs written by apps.", "Safe — see Cleanup → Logs.", true},
        {"Mail storage", "envelope",
         {"Library/Mail", "Library/Containers/com.apple.mail/Data/Library/Mail Downloads"},
         "Your downloaded email and attachments (needs Full Disk Access to measure).",
         "Remove old mail inside Mail; Cleanup → Mail attachments only removes copies you opened.", false},
        {"Messages attachments", "message", {"Library/Messages/Attachments"},
         "Photos and files from Messages (needs Full Disk Access to measure).",
         "Delete big attachments in Messages → Settings, or set Keep messages to 1 year.", false},
        {"AI models", "brain", {".ollama/models", ".cache/lm-studio", ".lmstudio/models", ".cache/huggingface"},
         "Local AI models from Ollama, LM Studio or Hugging Face — often several GB each.",
         "Remove models you don't use from inside that app (or Cleanup → AI models & editor caches).", false},
    };
    return table;
}
// clang-format on
} // namespace

namespace SystemData {
int snapshotCount(const QString& listing) {
    int n = 0;
    // Only lines containing "com.apple" count, so a heading line above two snapshot names still
    // gives 2.
    for (const QString& line : listing.split('\n', Qt::SkipEmptyParts))
        if (line.contains("com.apple")) ++n;
    return n;
}

std::optional<qint64> swapUsed(const QString& table) {
    const QStringList lines = table.split('\n', Qt::SkipEmptyParts);
    // Text without the expected heading gives an absent value, while a heading with no rows under
    // it gives 0: a readable table with no swap in use.
    if (lines.isEmpty() || !lines.first().startsWith("Filename")) return std::nullopt;
    qint64 used = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Filename Type Size Used Priority, sizes in KiB; a name with spaces is escaped as \040.
        const QStringList f = lines[i].split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        bool ok = false;
        // The fourth field is the used amount. The row "/swapfile file 8388604 1024 -2" gives 1024
        // KiB, which adds 1048576 bytes. With fewer than four fields `ok` stays false and the row
        // is skipped, which also keeps the access to `f[0]` below within bounds.
        const qint64 kib = f.size() >= 4 ? f[3].toLongLong(&ok) : 0;
        if (!ok || kib < 0) continue;
        if (f[0].startsWith("/dev/zram")) continue;
        used += kib * 1024;
    }
    return used;
}

// Gives exactly one list per table row, so an index into the result is also an index into the
// table. Paths starting with a slash are kept as they are; the others are resolved by `homePlace`.
QList<QStringList> rowPaths(const QString& home) {
    QList<QStringList> out;
    for (const Row& r : rows()) {
        QStringList paths;
        for (const QString& p : r.paths)
            paths << (p.startsWith('/') ? p : Platform::homePlace(home, p));
        out << paths;
    }
    return out;
}

// The first path that exists turns the absent total into a number, so an existing but empty folder
// may give 0 while a row with nothing on disk stays absent. If two of four paths exist, with 3 GB
// and 2 GB, the total is 5 GB.
std::optional<qint64> size(const QStringList& paths) {
    std::optional<qint64> total;
    for (const QString& p : paths) {
        if (!SpaceHogs::exists(p)) continue;
        total = total.value_or(0) + SpaceHogs::size(p);
    }
    return total;
}

QList<SystemDataItem> assemble(int snapshots, const QList<std::optional<qint64>>& rowSizes,
                               const QList<QStringList>& paths, std::optional<qint64> swap) {
    QList<SystemDataItem> out;
    // This item has neither size nor path, so the floor below does not apply to it and the sort
    // treats it as zero.
    if (snapshots >= 1)
        out << SystemDataItem{
            QString("Time Machine local snapshots (%1)").arg(snapshots),
            "clock.arrow.circlepath",
            std::nullopt,
            "Hourly copies Time Machine keeps on this disk until the next backup. The system "
            "doesn't report their size to apps.",
            "Leave them — the system deletes them automatically the moment it needs the space.",
            true,
            std::nullopt};
    const QList<Row>& table = rows();
    // Stops at the shorter of the two lists, so a short `rowSizes` leaves the remaining rows out.
    for (qsizetype i = 0; i < table.size() && i < rowSizes.size(); ++i) {
        const std::optional<qint64> s = rowSizes[i];
        // The floor itself is excluded: a row of exactly 50000000 bytes is dropped and one of
        // 50000001 is kept.
        if (!s || *s <= kFloorBytes) continue;
        const Row& r = table[i];
        // The size covers the whole row, but the item carries only the first of its paths, or none
        // when the list for this row is missing or empty.
        out << SystemDataItem{r.title,
                              r.symbol,
                              s,
                              r.detail,
                              r.verdict,
                              r.safe,
                              i < paths.size() && !paths[i].isEmpty() ? std::optional(paths[i].first())
                                                                      : std::nullopt};
    }
    // Swap is not held to the floor: any amount above zero is listed.
    if (swap && *swap > 0)
        out << SystemDataItem{
            "Swap (virtual memory)",
            "arrow.left.arrow.right",
            swap,
            "Memory the system moved to disk because RAM was full.",
            "Can't be removed by hand — it shrinks after a restart or when you quit big apps.",
            true,
            std::nullopt};
    // Largest first, with an absent size compared as zero. Rows and swap listed above are larger
    // than zero, so the snapshot item ends up last. The stable sort keeps equal sizes in the order
    // they were added.
    std::stable_sort(out.begin(), out.end(), [](const SystemDataItem& a, const SystemDataItem& b) {
        return a.size.value_or(0) > b.size.value_or(0);
    });
    return out;
}

// Both options replace a system default when set, so the home folder and the swap table can be
// pointed elsewhere. Rows are measured one after another on the calling thread.
QList<SystemDataItem> scan(const Options& options) {
    const QString home = options.home.isEmpty() ? Platform::homeFolder() : options.home;
    // This system keeps no local backup snapshots the way the snapshot tool lists them, so the
    // listing is empty and so is the count.
    const int snapshots = 0;
    const QList<QStringList> paths = rowPaths(home);
    QList<std::optional<qint64>> sizes;
    for (const QStringList& p : paths)
        sizes << size(p);
    const QString swapsFile = options.swaps.isEmpty() ? Platform::procPath("swaps") : options.swaps;
    // An empty read is passed on as absent swap, which leaves the swap item out.
    const QByteArray table = Platform::readFile(swapsFile);
    return assemble(snapshots, sizes, paths,
                    table.isEmpty() ? std::nullopt : swapUsed(QString::fromUtf8(table)));
}
} // namespace SystemData
