#include "Platform/LinuxDisk.h"

#include "Platform/Roots.h"

#include <QFile>
#include <unistd.h>

namespace Platform {

bool isWholeDisk(const QString& name) {
    static const char* const layered[] = {"loop", "ram", "zram", "dm-", "md"};
    for (const char* p : layered)
        if (name.startsWith(QLatin1String(p))) return false;
    if (name.isEmpty() || name.contains('/') || name.startsWith('.')) return false;
    // /sys/block lists whole disks only; partitions live beneath their disk.
    return ::access(QFile::encodeName(sysPath("block/" + name)).constData(), F_OK) == 0;
}

bool parseDiskStats(const QByteArray& text, const std::function<bool(const QString&)>& wholeDisk,
                    QList<BlockDriverStatistics>& out) {
    out.clear();
    if (text.isEmpty()) return false;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // major minor name, then reads, merged, sectors read, ms, writes, merged, sectors written…
        if (f.size() < 6) continue;
        const QString name = QString::fromUtf8(f[2]);
        if (!wholeDisk(name)) continue;
        BlockDriverStatistics s;
        s.name = name;
        bool ok = false;
        // The kernel counts these sectors in 512-byte units whatever the disk's block size.
        const quint64 rd = f[5].toULongLong(&ok);
        if (ok) s.bytesRead = rd * 512;
        if (f.size() > 9) {
            const quint64 wr = f[9].toULongLong(&ok);
            if (ok) s.bytesWritten = wr * 512;
        }
        out.append(s);
    }
    return true;
}

bool blockStorageDrivers(QList<BlockDriverStatistics>& out) {
    return parseDiskStats(readFile(procPath("diskstats"), 1 << 20), isWholeDisk, out);
}

} // namespace Platform
