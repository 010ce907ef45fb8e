#include "Platform/Kernel/LinuxDisk.h"

#include "Platform/Kernel/Roots.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <cstring>
#include <dirent.h>
#include <optional>

namespace Platform {

bool isWholeDisk(const QString& name, const QSet<QString>& disks) {
    static const char* const layered[] = {"loop", "ram", "zram", "dm-", "md"};
    for (const char* p : layered)
        if (name.startsWith(QLatin1String(p))) return false;
    return disks.contains(name);
}

QSet<QString> blockDevices() {
    // /sys/block lists whole disks only; partitions live beneath their disk. One directory read
    // answers for every line of the statistics.
    QSet<QString> names;
    DIR* dir = opendir(QFile::encodeName(sysPath("block")).constData());
    if (!dir) return names;
    while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.') names.insert(QFile::decodeName(e->d_name));
    closedir(dir);
    return names;
}

namespace {
// The next blank-separated field of a line.
bool nextToken(const char*& p, const char* eol, const char*& begin, const char*& end) {
    while (p < eol && (*p == ' ' || *p == '\t'))
        ++p;
    if (p >= eol) return false;
    begin = p;
    while (p < eol && *p != ' ' && *p != '\t')
        ++p;
    end = p;
    return true;
}

std::optional<quint64> number(const char* b, const char* e) {
    if (b == e) return std::nullopt;
    quint64 v = 0;
    for (const char* c = b; c < e; ++c) {
        if (*c < '0' || *c > '9') return std::nullopt;
        v = v * 10 + quint64(*c - '0');
    }
    return v;
}
} // namespace

bool parseDiskStats(const QByteArray& text, const std::function<bool(const QString&)>& wholeDisk,
                    QList<BlockDriverStatistics>& out) {
    out.clear();
    if (text.isEmpty()) return false;
    const char* p = text.constData();
    const char* end = p + text.size();
    while (p < end) {
        const char* eol = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        if (!eol) eol = end;
        // major minor name, then reads, merged, sectors read, ms, writes, merged, sectors written…
        const char* tb[10];
        const char* te[10];
        int n = 0;
        const char* q = p;
        while (n < 10 && nextToken(q, eol, tb[n], te[n]))
            ++n;
        p = eol + 1;
        if (n < 6) continue;
        const QString name = QString::fromUtf8(tb[2], te[2] - tb[2]);
        if (!wholeDisk(name)) continue;
        BlockDriverStatistics s;
        s.name = name;
        // The kernel counts these sectors in 512-byte units whatever the disk's block size.
        if (auto rd = number(tb[5], te[5])) s.bytesRead = *rd * 512;
        if (n > 9)
            if (auto wr = number(tb[9], te[9])) s.bytesWritten = *wr * 512;
        out.append(s);
    }
    return true;
}

bool blockStorageDrivers(QList<BlockDriverStatistics>& out) {
    const QByteArray text = readTickFile(procPath("diskstats"), 1 << 20);
    if (text.isEmpty()) return false;
    // A name is a whole disk or not for good (sdb is a disk, sdb1 a partition, whatever is
    // plugged in), so the listing is read again only for a name not seen before.
    static QMutex lock;
    static QString root;
    static QHash<QString, bool> whole;
    QMutexLocker locked(&lock);
    if (root != sysRoot()) {
        whole.clear();
        root = sysRoot();
    }
    std::optional<QSet<QString>> disks;
    return parseDiskStats(
        text,
        [&](const QString& name) {
            if (auto it = whole.constFind(name); it != whole.constEnd()) return *it;
            if (!disks) disks = blockDevices();
            const bool w = isWholeDisk(name, *disks);
            whole.insert(name, w);
            return w;
        },
        out);
}

} // namespace Platform
