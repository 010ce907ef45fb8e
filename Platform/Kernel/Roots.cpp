#include "Platform/Kernel/Roots.h"

#include "Platform/Kernel/PathBytes.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <dirent.h>
#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {
QString rootFrom(const char* var, const char* fallback) {
    QString v = qEnvironmentVariable(var);
    if (v.isEmpty()) return QString::fromLatin1(fallback);
    while (v.size() > 1 && v.endsWith('/'))
        v.chop(1);
    return v;
}

constexpr long kProcMagic = 0x9fa0; // PROC_SUPER_MAGIC

// The whole file through fd from its start, at most maxBytes; false when the read failed.
bool readAllAt(int fd, qint64 maxBytes, QByteArray* out) {
    char buf[16384];
    off_t at = 0;
    while (out->size() < maxBytes) {
        const size_t want = size_t(std::min<qint64>(qint64(sizeof buf), maxBytes - out->size()));
        const ssize_t n = ::pread(fd, buf, want, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        out->append(buf, n);
        at += n;
        if (size_t(n) < want) break; // the kernel fills a read but at the end: no read for nothing
    }
    return true;
}

constexpr long kSysfsMagic = 0x62656572; // SYSFS_MAGIC

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The class folders one thread holds open, closed with the thread, and when each was last read
// empty (-1 when it was not).
struct HeldFolder {
    DIR* dir = nullptr;
    double emptyAt = -1;
};
struct HeldFolders {
    QHash<QString, HeldFolder> folders;
    QHash<QString, double> missing; // kernel folders found missing, by when they were looked for
    ~HeldFolders() {
        for (const HeldFolder& f : std::as_const(folders))
            ::closedir(f.dir);
    }
};

// The descriptors one thread holds on the kernel files it reads every tick, closed with the thread.
struct HeldFiles {
    QHash<QString, int> fds;
    ~HeldFiles() {
        for (const int fd : std::as_const(fds))
            ::close(fd);
    }
};
} // namespace

// Asked for every file a tick reads: the usual answer makes no string of its own.
QString Platform::procRoot() {
    if (qEnvironmentVariableIsEmpty("RURODIDA_PROCFS")) return QStringLiteral("/proc");
    return rootFrom("RURODIDA_PROCFS", "/proc");
}
QString Platform::sysRoot() {
    if (qEnvironmentVariableIsEmpty("RURODIDA_SYSFS")) return QStringLiteral("/sys");
    return rootFrom("RURODIDA_SYSFS", "/sys");
}
QString Platform::procPath(const QString& rel) {
    return procRoot() + "/" + rel;
}
QString Platform::sysPath(const QString& rel) {
    return sysRoot() + "/" + rel;
}

QByteArray Platform::readFile(const QString& path, qint64 maxBytes) {
    // Plain system calls: the monitor reads several of these files every tick, and QFile's
    // extra checks cost as much again as the read itself on some machines.
    const int fd = ::open(Platform::PathBytes::toBytes(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    // Kernel files report size 0, so read until the end rather than by size.
    QByteArray out;
    char buf[16384];
    while (out.size() < maxBytes) {
        const ssize_t n =
            ::read(fd, buf, size_t(std::min<qint64>(qint64(sizeof buf), maxBytes - out.size())));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, n);
    }
    ::close(fd);
    return out;
}

QByteArray Platform::readTickFile(const QString& path, qint64 maxBytes) {
    thread_local HeldFiles held;
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto it = held.fds.find(path);
        if (it == held.fds.end()) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return {};
            // A file on disk (a test's copy of the table) may be replaced between reads: only the
            // kernel's own files are held.
            struct statfs fs {};
            if (::fstatfs(fd, &fs) != 0 || long(fs.f_type) != kProcMagic) {
                QByteArray out;
                readAllAt(fd, maxBytes, &out);
                ::close(fd);
                return out;
            }
            it = held.fds.insert(path, fd);
        }
        QByteArray out;
        if (readAllAt(*it, maxBytes, &out)) return out;
        ::close(*it); // opened again once, as a fresh reader would
        held.fds.erase(it);
    }
    return {};
}

namespace {
// The names a folder read from where it stands holds, without "." and "..", unsorted.
QStringList namesFrom(DIR* d) {
    QStringList out;
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
        out << QFile::decodeName(n);
    }
    return out;
}
} // namespace

QStringList Platform::namesIn(const QString& dir, const QString& prefix, const QString& suffix) {
    DIR* d = ::opendir(QFile::encodeName(dir).constData());
    if (!d) return {};
    QStringList out = namesFrom(d);
    ::closedir(d);
    out.removeIf([&](const QString& name) {
        return name.size() < prefix.size() + suffix.size() || !name.startsWith(prefix) ||
               !name.endsWith(suffix);
    });
    out.sort();
    return out;
}

QStringList Platform::classFolderNames(const QString& dir, bool* found) {
    // A class the kernel has no device or no driver for (no battery in a desktop, no graphics in
    // a server) is looked at again only now and then: a failed path walk or an empty read each
    // tick costs more than everything the tick reads. A device or driver that comes later shows
    // at the next look.
    constexpr double kAbsentRecheckSeconds = 30;
    thread_local HeldFolders held;
    const double now = steadySeconds();
    if (found) *found = true;
    DIR* d = nullptr;
    auto it = held.folders.find(dir);
    if (it != held.folders.end()) {
        if (it->emptyAt >= 0 && now - it->emptyAt < kAbsentRecheckSeconds) return {};
        d = it->dir;
        ::rewinddir(d);
    } else {
        const auto miss = held.missing.constFind(dir);
        if (miss != held.missing.constEnd() && now - *miss < kAbsentRecheckSeconds) {
            if (found) *found = false;
            return {};
        }
        d = ::opendir(QFile::encodeName(dir).constData());
        if (!d) {
            if (found) *found = false;
            // Only below the kernel's own tree: a test's copy may gain the folder at any time.
            if (dir.startsWith(QLatin1String("/sys/"))) held.missing.insert(dir, now);
            return {};
        }
        held.missing.remove(dir);
        // A folder on disk (a test's copy of the tree) may be replaced between reads: only the
        // kernel's own are held.
        struct statfs fs {};
        if (::fstatfs(::dirfd(d), &fs) == 0 && long(fs.f_type) == kSysfsMagic)
            it = held.folders.insert(dir, {d, -1});
    }
    QStringList out = namesFrom(d);
    if (it == held.folders.end())
        ::closedir(d);
    else
        it->emptyAt = out.isEmpty() ? now : -1;
    out.sort();
    return out;
}

QString Platform::readLine(const QString& path) {
    QByteArray b = readFile(path, 64 * 1024);
    int nl = b.indexOf('\n');
    if (nl >= 0) b.truncate(nl);
    return QString::fromUtf8(b).trimmed();
}

bool Platform::readNumber(const QString& path, double* out) {
    bool ok = false;
    const double v = readLine(path).toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    *out = v;
    return true;
}
