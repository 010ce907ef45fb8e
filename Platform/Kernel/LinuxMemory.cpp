#include "Platform/Kernel/LinuxMemory.h"

#include "Platform/Kernel/Roots.h"

#include <QFile>
#include <QList>
#include <QSet>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

namespace Platform {

namespace {
// The fields the mapping below reads; the other fifty are not kept.
const QSet<QByteArray>& wanted() {
    static const QSet<QByteArray> keys = {"MemTotal",     "MemFree",        "MemAvailable", "Buffers",
                                          "Cached",       "Shmem",          "SReclaimable", "SUnreclaim",
                                          "KernelStack",  "PageTables",     "Percpu",       "Zswap",
                                          "Active(file)", "Inactive(file)", "SwapTotal",    "SwapFree"};
    return keys;
}
} // namespace

MemInfo parseMemInfo(const QByteArray& text) {
    // Read on every tick: a plain scan, without splitting every line into pieces.
    MemInfo mi;
    mi.reserve(64);
    const char* p = text.constData();
    const char* end = p + text.size();
    while (p < end) {
        const char* eol = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        if (!eol) eol = end;
        const char* colon = static_cast<const char*>(memchr(p, ':', size_t(eol - p)));
        if (colon && colon > p) {
            const char* q = colon + 1;
            while (q < eol && *q == ' ')
                ++q;
            if (q < eol && *q >= '0' && *q <= '9') {
                quint64 v = 0;
                while (q < eol && *q >= '0' && *q <= '9')
                    v = v * 10 + quint64(*q++ - '0');
                while (q < eol && *q == ' ')
                    ++q;
                const bool kb = eol - q >= 2 && q[0] == 'k' && q[1] == 'B';
                const QByteArray key = QByteArray::fromRawData(p, colon - p);
                if (wanted().contains(key)) mi.insert(QByteArray(p, colon - p), kb ? v * 1024 : v);
            }
        }
        p = eol + 1;
    }
    return mi;
}

MemInfo readMemInfo() {
    return parseMemInfo(readTickFile(procPath("meminfo"), 64 * 1024));
}

quint64 pageSize() {
    const long p = sysconf(_SC_PAGESIZE);
    return p > 0 ? quint64(p) : 4096;
}

quint64 onlineMemoryBlocks() {
    const QString base = sysPath("devices/system/memory");
    bool ok = false;
    const quint64 blockSize = readLine(base + "/block_size_bytes").toULongLong(&ok, 16);
    if (!ok || blockSize == 0) return 0;
    DIR* dir = opendir(QFile::encodeName(base).constData());
    if (!dir) return 0;
    quint64 online = 0;
    while (dirent* e = readdir(dir)) {
        const char* n = e->d_name;
        if (std::strncmp(n, "memory", 6) != 0 || n[6] < '0' || n[6] > '9') continue;
        // A block that was added but not brought online is not memory the machine can use.
        if (readLine(base + "/" + QLatin1String(n) + "/online") == QLatin1String("1")) ++online;
    }
    closedir(dir);
    return online * blockSize;
}

quint64 physicalMemory(const MemInfo& mi, quint64 blockBytes) {
    // Blocks that add up to less than the kernel manages cannot be all of the memory.
    if (blockBytes > 0 && blockBytes >= mi.value("MemTotal")) return blockBytes;
    if (mi.contains("MemTotal")) return mi.value("MemTotal");
    const long pages = sysconf(_SC_PHYS_PAGES);
    return pages > 0 ? quint64(pages) * pageSize() : 0;
}

bool vmStatistics64(const MemInfo& mi, quint64 installed, VMStatistics& out) {
    if (!mi.contains("MemTotal") || !mi.contains("MemFree")) return false;
    const qint64 total = qint64(mi.value("MemTotal"));
    qint64 available;
    if (mi.contains("MemAvailable")) {
        available = qint64(mi.value("MemAvailable"));
    } else {
        // Kernels before 3.14 have no estimate of their own; this is the one free made then.
        available = qint64(mi.value("MemFree") + mi.value("Buffers") + mi.value("Cached") +
                           mi.value("SReclaimable")) -
                    qint64(mi.value("Shmem"));
    }
    const qint64 used = qBound<qint64>(0, total - available, total);
    const qint64 compressed = qMin<qint64>(qint64(mi.value("Zswap")), used);
    const qint64 wired = qMin<qint64>(qint64(mi.value("SUnreclaim") + mi.value("KernelStack") +
                                             mi.value("PageTables") + mi.value("Percpu")),
                                      used - compressed);
    // What the firmware and the kernel took before MemTotal was counted (reserved ranges, the
    // crash kernel, the graphics' share) is held for good, like the kernel's own memory: counted
    // as used, it keeps the free figure at what can really be had.
    const qint64 reserved = qMax<qint64>(0, qint64(installed) - total);
    qint64 fileCache = qint64(mi.value("Active(file)") + mi.value("Inactive(file)"));
    if (!mi.contains("Active(file)"))
        fileCache =
            qMax<qint64>(0, qint64(mi.value("Buffers") + mi.value("Cached")) - qint64(mi.value("Shmem")));
    const qint64 p = qint64(pageSize());
    out.compressorPages = compressed / p;
    out.wirePages = (wired + reserved) / p;
    out.internalPages = (used - compressed - wired) / p;
    out.purgeablePages = 0;
    out.externalPages = fileCache / p;
    return true;
}

bool swapUsage(const MemInfo& mi, SwapUsage& out) {
    if (!mi.contains("SwapTotal") || !mi.contains("SwapFree")) return false;
    out.total = mi.value("SwapTotal");
    out.available = qMin(mi.value("SwapFree"), out.total);
    out.used = out.total - out.available;
    return true;
}

bool pressureLevelFrom(const QByteArray& text, qint32& level) {
    // "some avg10=…" is the share of the last 10 s in which at least one task stalled on memory,
    // "full avg10=…" the share in which every task did. A machine reclaiming hard shows some
    // stall; one that thrashes shows full stall. The cut-offs: warning from 10 % some or 2 %
    // full, critical from 40 % some or 10 % full.
    double some = -1, full = -1;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2) continue;
        double* target = parts[0] == "some" ? &some : parts[0] == "full" ? &full : nullptr;
        if (!target) continue;
        for (const QByteArray& f : parts) {
            if (!f.startsWith("avg10=")) continue;
            bool ok = false;
            const double v = f.mid(6).toDouble(&ok);
            if (ok) *target = v;
        }
    }
    if (some < 0) return false;
    if (full < 0) full = 0; // older kernels report the "some" line only
    if (some >= 40 || full >= 10)
        level = 4;
    else if (some >= 10 || full >= 2)
        level = 2;
    else
        level = 1;
    return true;
}

bool memoryPressureLevel(qint32& level) {
    const QByteArray text = readTickFile(procPath("pressure/memory"), 4096);
    if (text.isEmpty()) return false;
    return pressureLevelFrom(text, level);
}

} // namespace Platform
