#include "Platform/Kernel/SafeFile.h"

#include "Platform/Kernel/PathBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {
QString errnoText(int e) {
    return QString::fromLocal8Bit(std::strerror(e));
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

FileRead readOpened(const QString& path, qint64 maxBytes, int linkFlag) {
    FileRead r;
    const QByteArray native = Platform::PathBytes::toBytes(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | linkFlag | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return r;
        r.status = FileRead::unreadable;
        r.error = errno == ELOOP ? QStringLiteral("it is a symbolic link") : errnoText(errno);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.status = FileRead::unreadable;
        r.error = S_ISDIR(st.st_mode) ? QStringLiteral("it is a folder")
                                      : QStringLiteral("it is not a regular file");
        ::close(fd);
        return r;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        r.status = FileRead::tooLarge;
        return r;
    }
    // The size can change while it is read; never take more than the cap.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxBytes) {
                ::close(fd);
                r.status = FileRead::tooLarge;
                return r;
            }
            bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, got * 2 + 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.status = FileRead::unreadable;
            r.error = errnoText(errno);
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        got += n;
    }
    ::close(fd);
    if (got > maxBytes) {
        r.status = FileRead::tooLarge;
        return r;
    }
    bytes.truncate(qsizetype(got));
    r.status = FileRead::read;
    r.bytes = std::move(bytes);
    return r;
}
} // namespace

FileRead readRegularFile(const QString& path, qint64 maxBytes) {
    return readOpened(path, maxBytes, O_NOFOLLOW);
}

FileRead readNamedFile(const QString& path, qint64 maxBytes) {
    return readOpened(path, maxBytes, 0);
}

bool openNamedFile(QFile& file, const QString& path, qint64 maxBytes) {
    file.close();
    const int fd =
        ::open(Platform::PathBytes::toBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool isFolder(const QString& path) {
    struct stat st {};
    return ::stat(Platform::PathBytes::toBytes(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool opensWithoutWaiting(const QString& path, qint64 maxBytes) {
    struct stat st {};
    if (::stat(Platform::PathBytes::toBytes(path).constData(), &st) != 0 || S_ISDIR(st.st_mode)) return true;
    return S_ISREG(st.st_mode) && (maxBytes < 0 || st.st_size <= maxBytes);
}

QStringList entryNames(const QString& folder) {
    QStringList out;
    DIR* d = ::opendir(Platform::PathBytes::toBytes(folder).constData());
    if (!d) return out;
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        out << Platform::PathBytes::fromBytes(QByteArray(n));
    }
    ::closedir(d);
    return out;
}

bool isRegularFile(const QString& path) {
    struct stat st {};
    return ::stat(Platform::PathBytes::toBytes(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool replaceFile(const QString& path, const QByteArray& bytes, QString* error,
                 std::optional<mode_t> forcedMode) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QFileInfo info(path);
    const QByteArray target = Platform::PathBytes::toBytes(info.absoluteFilePath());
    const QByteArray folder = Platform::PathBytes::toBytes(info.absolutePath());
    const QByteArray base = Platform::PathBytes::toBytes(info.fileName());
    if (base.isEmpty()) return fail(QStringLiteral("no file name"));

    struct stat old {};
    const bool exists = ::lstat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return fail(QStringLiteral("a folder is in the way"));
    const bool replacesRegular = exists && S_ISREG(old.st_mode);

    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        temp = folder + "/." + base + "." + QByteArray::number(QRandomGenerator::global()->generate(), 36) +
               ".tmp";
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST) return fail(errnoText(errno));
    }
    if (fd < 0) return fail(QStringLiteral("no free temporary name"));

    bool ok = true;
    int why = 0;
    if (forcedMode)
        ok = ::fchmod(fd, *forcedMode) == 0;
    else if (replacesRegular)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    if (ok) ok = writeAll(fd, bytes);
    // A full disk may only show when the data reaches it.
    if (ok) ok = ::fsync(fd) == 0;
    if (!ok) why = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = errno;
    }
    if (ok && ::rename(temp.constData(), target.constData()) != 0) {
        ok = false;
        why = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        return fail(errnoText(why));
    }
    return true;
}

} // namespace Platform
