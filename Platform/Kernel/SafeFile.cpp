/*
 * Reads, replaces, creates and deletes files with plain system calls on a path's raw bytes. The
 * two whole-file readers share one routine and differ only in whether a link at the end of the
 * path is followed; like `openNamedFile`, it opens first and then judges the opened descriptor, so
 * the object checked is the object read. The two writers fill a temporary file beside the target
 * and differ in the final rename. Folder deletion descends through open descriptors instead of
 * paths. Failure text comes from errno, so it has to be taken before a cleanup call can change it.
 */
#include "Platform/Kernel/SafeFile.h"

#include "Platform/Kernel/PathBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform {
namespace {
QString errnoText(int e) {
    return QString::fromLocal8Bit(std::strerror(e));
}

// Leaves the reason in errno on failure, for the caller to report. One write may take only part of
// the bytes, so the loop moves on by what was taken.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing sets no errno of its own; without this the caller would
            // report a stale one.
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
    // O_NONBLOCK keeps a FIFO without a writer from holding the open, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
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
    // The buffer starts one byte larger than the reported size: a 100-byte file gets 101, so the
    // first read can take all 100 and the next finds the end with the spare byte, without a
    // resize.
    qint64 got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxBytes) {
                ::close(fd);
                r.status = FileRead::tooLarge;
                return r;
            }
            // Reached only when the file holds more than fstat reported. The buffer may grow to
            // maxBytes + 1 and no further: that one extra byte, once filled, proves the file is
            // over the cap.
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

bool openNamedFile(QFile& file, const QString& path, qint64 maxBytes, QString* why) {
    file.close();
    const auto fail = [why](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    const int fd =
        ::open(Platform::PathBytes::toBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(errno == ENOENT ? QStringLiteral("it is no longer there") : errnoText(errno));
    struct stat st {};
    QString reason;
    if (::fstat(fd, &st) != 0)
        reason = errnoText(errno);
    else if (S_ISDIR(st.st_mode))
        reason = QStringLiteral("it is a folder");
    else if (!S_ISREG(st.st_mode))
        reason = QStringLiteral("it is not a regular file");
    else if (st.st_size > maxBytes)
        reason = QStringLiteral("it is too large to read here");
    else if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        reason = file.errorString();
    // Until QFile has taken the descriptor it belongs to this function, so a refusal closes it
    // here; after success AutoCloseHandle makes `file` close it.
    if (!reason.isEmpty()) {
        ::close(fd);
        return fail(reason);
    }
    return true;
}

bool isFolder(const QString& path) {
    struct stat st {};
    return ::stat(Platform::PathBytes::toBytes(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool opensWithoutWaiting(const QString& path, qint64 maxBytes) {
    struct stat st {};
    // A failed stat counts as an answer at once, and a folder is exempt from the size limit. A
    // negative maxBytes switches that limit off.
    if (::stat(Platform::PathBytes::toBytes(path).constData(), &st) != 0 || S_ISDIR(st.st_mode)) return true;
    return S_ISREG(st.st_mode) && (maxBytes < 0 || st.st_size <= maxBytes);
}

QStringList entryNames(const QString& folder) {
    QStringList out;
    DIR* d = ::opendir(Platform::PathBytes::toBytes(folder).constData());
    if (!d) return out;
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        // Only the exact names "." and ".." are dropped; hidden entries such as ".config" stay.
        // The order is the one the folder yields, unsorted.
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

namespace {
// Writes `bytes` into a new temporary file beside `path` and hands it to `place`, which moves it
// to its name; the temporary file never outlives a failure.
template <class Place>
bool writeBeside(const QString& path, const QByteArray& bytes, QString* error, std::optional<mode_t> mode,
                 Place place) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QFileInfo info(path);
    const QByteArray target = Platform::PathBytes::toBytes(info.absoluteFilePath());
    const QByteArray folder = Platform::PathBytes::toBytes(info.absolutePath());
    const QByteArray base = Platform::PathBytes::toBytes(info.fileName());
    if (base.isEmpty()) return fail(QStringLiteral("no file name"));

    // At its longest the temporary name is a dot, 200 bytes, a dot, 7 base-36 digits and ".tmp":
    // 213 bytes, under the usual limit of 255.
    QByteArray temp;
    int fd = -1;
    // O_EXCL fails if the name exists, even as a link, so only a file made here is written to. A
    // collision draws another random suffix, up to 64 tries.
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        // A long name leaves no room for the temporary one's additions: it is cut, not refused.
        temp = folder + "/." + base.left(200) + "." +
               QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST) return fail(errnoText(errno));
    }
    if (fd < 0) return fail(QStringLiteral("no free temporary name"));

    // fchmod ignores the umask, so a given mode lands exactly; without one the file keeps 0666
    // less the umask.
    bool ok = !mode || ::fchmod(fd, *mode) == 0;
    int why = 0;
    if (ok) ok = writeAll(fd, bytes);
    // A full disk may only show when the data reaches it.
    if (ok) ok = ::fsync(fd) == 0;
    // Saved now because the close and unlink below may overwrite errno.
    if (!ok) why = errno;
    // The close runs after a failure too, but its own error counts only if nothing failed before
    // it.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = errno;
    }
    // Placed only after the sync and the close, so the target name does not lead to half-written
    // data. `place` must leave its reason in errno when it returns false.
    if (ok && !place(temp, target)) {
        ok = false;
        why = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        return fail(why == EEXIST ? QStringLiteral("a file of that name is already there") : errnoText(why));
    }
    return true;
}
} // namespace

bool replaceFile(const QString& path, const QByteArray& bytes, QString* error,
                 std::optional<mode_t> forcedMode) {
    struct stat old {};
    // lstat looks at the link itself, so a link to a folder is not refused as a folder but
    // replaced.
    const bool exists =
        ::lstat(Platform::PathBytes::toBytes(QFileInfo(path).absoluteFilePath()).constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        if (error) *error = QStringLiteral("a folder is in the way");
        return false;
    }
    std::optional<mode_t> mode = forcedMode;
    // The mask drops the file-type bits: 0100644 becomes 0644. A link's own mode is not carried
    // over.
    if (!mode && exists && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;
    return writeBeside(path, bytes, error, mode, [](const QByteArray& temp, const QByteArray& target) {
        return ::rename(temp.constData(), target.constData()) == 0;
    });
}

bool createFile(const QString& path, const QByteArray& bytes, QString* error) {
    return writeBeside(path, bytes, error, std::nullopt,
                       [](const QByteArray& temp, const QByteArray& target) {
                           // The kernel checks and renames in one step; a separate check
                           // beforehand would leave a gap in which another process could take the
                           // name.
                           return ::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(),
                                              RENAME_NOREPLACE) == 0;
                       });
}

bool makeFolders(const QString& path) {
    QByteArray p = Platform::PathBytes::toBytes(path);
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    if (p.isEmpty()) return false;
    struct stat st {};
    if (::stat(p.constData(), &st) == 0) return S_ISDIR(st.st_mode);
    // Starting at 1 skips a leading slash. For "/a/b/c" the loop makes "/a" and "/a/b", and the
    // last part follows below. EEXIST is accepted because the folder may already be there; if a
    // file holds the name instead, a later mkdir or the final stat fails.
    for (qsizetype at = 1; (at = p.indexOf('/', at)) > 0; ++at) {
        const QByteArray above = p.left(at);
        if (::mkdir(above.constData(), 0777) != 0 && errno != EEXIST) return false;
    }
    if (::mkdir(p.constData(), 0777) != 0 && errno != EEXIST) return false;
    return ::stat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool renamePath(const QString& from, const QString& to) {
    return ::rename(Platform::PathBytes::toBytes(from).constData(),
                    Platform::PathBytes::toBytes(to).constData()) == 0;
}

bool removeFile(const QString& path) {
    return ::unlink(Platform::PathBytes::toBytes(path).constData()) == 0 || errno == ENOENT;
}

bool clearFolder(int fd, dev_t device) {
    // closedir also closes the descriptor under it, so the listing runs on a duplicate and `fd`
    // stays usable for the calls below. The two share one read position, so `fd` is expected at
    // its start, as in a freshly opened folder.
    const int listFd = ::dup(fd);
    if (listFd < 0) return false;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return false;
    }
    // Names are collected first so that deleting does not disturb the listing, and the stream is
    // closed before going deeper, which leaves one open descriptor per level.
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(dir);

    bool ok = true;
    for (const std::string& name : names) {
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            // The call stands to the left of `&& ok` so that an earlier failure cannot skip it:
            // the rest is still deleted and the failure remembered.
            ok = ::unlinkat(fd, name.c_str(), 0) == 0 && ok;
            continue;
        }
        if (st.st_dev != device) { // a mount inside is not ours to empty
            ok = false;
            continue;
        }
        const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) {
            ok = false;
            continue;
        }
        struct stat opened {};
        // The name may have passed to another folder between fstatat and openat, so device and
        // inode must match before anything inside is touched.
        const bool same =
            ::fstat(child, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino;
        ok = same && clearFolder(child, device) && ok;
        ::close(child);
        // Only an empty folder can be removed this way, so something left inside makes this fail
        // as well.
        ok = same && ::unlinkat(fd, name.c_str(), AT_REMOVEDIR) == 0 && ok;
    }
    return ok;
}

bool removeTree(const QString& path) {
    const QByteArray p = Platform::PathBytes::toBytes(path);
    const int fd = ::open(p.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // A missing folder counts as removed; a link or a plain file at the path is refused by the
    // open flags.
    if (fd < 0) return errno == ENOENT;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && clearFolder(fd, st.st_dev);
    ::close(fd);
    return ok && ::rmdir(p.constData()) == 0;
}

} // namespace Platform
