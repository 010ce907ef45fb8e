#include "Core/Storage/TrashWriter.h"

#include "Core/Base/FileName.h"
#include "Core/Storage/SpaceHogs.h"
#include "Core/Storage/TrashPaths.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Kernel/ContentFile.h"
#include "Platform/Kernel/LinuxVolumes.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr size_t kNameMax = 255;
const std::string kInfoSuffix = ".trashinfo";

std::string parentOf(const std::string& p) {
    const size_t slash = p.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : p.substr(0, slash);
}

std::string lastOf(const std::string& p) {
    return p.substr(p.rfind('/') + 1);
}

std::string join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// A folder of this user's that is what it says: no one else's, and on a shared drive not a link
// (the user's own home Trash may be one they made).
bool ownFolder(const std::string& p, bool follow) {
    struct stat st {};
    return (follow ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st)) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid();
}

bool makeOwnFolder(const std::string& p, bool follow = false) {
    if (::mkdir(p.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return ownFolder(p, follow);
}

bool makeFolders(const std::string& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (p != "/" && !makeFolders(parentOf(p))) return false;
    return ::mkdir(p.c_str(), 0700) == 0 || errno == EEXIST;
}

// The top folder of the drive holding `folder` (a resolved path): the last folder on the way up
// that is still on `device`.
std::string topOf(const std::string& folder, dev_t device) {
    std::string at = folder;
    while (at != "/") {
        struct stat st {};
        const std::string up = parentOf(at);
        if (::stat(up.c_str(), &st) != 0 || st.st_dev != device) break;
        at = up;
    }
    return at;
}

// $topdir/.Trash/$uid when $topdir/.Trash is a real folder with the sticky bit (the
// administrator's shared Trash), else $topdir/.Trash-$uid. `unsafe`: a .Trash is there that fails
// that test, so it is never used (anyone could take or swap what others put in it).
std::string driveTrash(const std::string& top, bool& unsafe) {
    const std::string uid = std::to_string(::getuid());
    struct stat st {};
    const std::string shared = join(top, ".Trash");
    unsafe = false;
    if (::lstat(shared.c_str(), &st) == 0) {
        unsafe = !S_ISDIR(st.st_mode) || !(st.st_mode & S_ISVTX);
        const std::string mine = shared + "/" + uid;
        if (!unsafe && makeOwnFolder(mine)) return mine;
    }
    const std::string own = join(top, ".Trash-" + uid);
    return makeOwnFolder(own) ? own : std::string();
}

// The name in the Trash: the item's own, then "stem.2.ext", "stem.3.ext", …, cut so that the
// record's name still fits the file system.
std::string trashName(const std::string& name, int n) {
    std::string stem = name, ext;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && name.size() - dot <= 16) {
        stem = name.substr(0, dot);
        ext = name.substr(dot);
    }
    const std::string counter = n > 1 ? "." + std::to_string(n) : std::string();
    const size_t room = kNameMax - kInfoSuffix.size() - counter.size() - ext.size();
    if (stem.size() > room) {
        size_t cut = room;
        while (cut > 0 && (uint8_t(stem[cut]) & 0xC0) == 0x80)
            --cut; // not inside a character
        stem.resize(cut);
    }
    return stem + counter + ext;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return ::fsync(fd) == 0;
}

QByteArray readSmall(const std::string& p) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    QByteArray out;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < (1 << 22)) {
        char buffer[65536];
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            out.append(buffer, n);
    }
    ::close(fd);
    return out;
}

// Replaces the folder-size cache with `bytes`, beside it first so a reader never sees half.
void replaceSizes(const std::string& trash, const QByteArray& bytes) {
    std::string tmp = trash + "/directorysizes.XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return;
    const bool ok = writeAll(fd, bytes);
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), (trash + "/directorysizes").c_str()) != 0) ::unlink(tmp.c_str());
}

// The trash folder of an item at <trash>/files/NAME, and NAME.
bool splitTrashed(const std::string& trashed, std::string& trash, std::string& name) {
    const std::string files = parentOf(trashed);
    if (lastOf(files) != "files") return false;
    trash = parentOf(files);
    name = lastOf(trashed);
    return true;
}
} // namespace

QByteArray TrashWriter::infoText(const QByteArray& pathBytes, const QDateTime& deletedAt) {
    return QByteArrayLiteral("[Trash Info]\nPath=") + pathBytes.toPercentEncoding("/") +
           QByteArrayLiteral("\nDeletionDate=") +
           deletedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + '\n';
}

std::optional<QString> TrashWriter::move(const QString& path, int* error) {
    const auto fail = [error](int e) -> std::optional<QString> {
        if (error) *error = e;
        return std::nullopt;
    };
    if (!TrashPaths::isPlain(path)) return fail(EINVAL);
    const std::string item = FileName::toStd(path);
    struct stat st {};
    if (::lstat(item.c_str(), &st) != 0) return fail(errno);

    // Where it really is, its own last component not followed (a link goes as itself).
    char real[PATH_MAX];
    if (!::realpath(parentOf(item).c_str(), real)) return fail(errno);
    const std::string realItem = join(real, lastOf(item));

    std::string trash;
    QByteArray recorded = QByteArray::fromStdString(item);
    const std::string dataHome = FileName::toStd(Platform::xdgHome(Platform::XdgBase::data));
    struct stat home {};
    if (makeFolders(dataHome) && ::stat(dataHome.c_str(), &home) == 0 && home.st_dev == st.st_dev) {
        trash = dataHome + "/Trash";
        if (!makeOwnFolder(trash, true)) return fail(EACCES);
    } else {
        // As the desktop does: memory and system volumes keep no Trash, and an item left in a
        // .Trash-$uid there would be listed by no Trash window (and, on tmpfs, still hold memory).
        if (Platform::keepsNoTrash(realItem, st.st_dev)) return fail(kNoTrash);
        const std::string top = topOf(real, st.st_dev);
        bool unsafe = false;
        trash = driveTrash(top, unsafe);
        if (trash.empty()) return fail(unsafe ? kUnsafeTrash : EACCES);
        // Relative to the drive's top, so the record holds wherever the drive is mounted next.
        recorded =
            QByteArray::fromStdString(top == "/" ? realItem.substr(1) : realItem.substr(top.size() + 1));
    }
    const std::string files = trash + "/files", info = trash + "/info";
    const bool inHome = recorded.startsWith('/');
    if (!makeOwnFolder(files, inHome) || !makeOwnFolder(info, inHome)) return fail(EACCES);

    const std::string base = lastOf(item);
    const QByteArray text = infoText(recorded, QDateTime::currentDateTime());
    for (int n = 1; n < 10000; ++n) {
        const std::string name = trashName(base, n);
        const std::string infoFile = info + "/" + name + kInfoSuffix;
        const std::string target = files + "/" + name;
        // The record claims the name first: two trashers never pick the same one.
        const int fd = ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return fail(errno);
        }
        const bool written = writeAll(fd, text);
        struct stat infoSt {};
        ::fstat(fd, &infoSt);
        ::close(fd);
        if (!written) {
            const int e = errno ? errno : EIO;
            ::unlink(infoFile.c_str());
            return fail(e);
        }
        // Never replaces anything already in files/, and never copies across drives.
        const int moved = Platform::renameNoReplace(item, target);
        if (moved != 0) {
            ::unlink(infoFile.c_str());
            if (moved == EEXIST) continue;
            return fail(moved);
        }
        if (S_ISDIR(st.st_mode)) {
            const std::string sizes = trash + "/directorysizes";
            if (Platform::existsNoFollow(sizes)) {
                QByteArray all = readSmall(sizes);
                if (!all.isEmpty() && !all.endsWith('\n')) all += '\n';
                all += QByteArray::number(SpaceHogs::size(FileName::fromBytes(target))) + ' ' +
                       QByteArray::number(qint64(infoSt.st_mtime)) + ' ' +
                       QByteArray::fromStdString(name).toPercentEncoding("/") + '\n';
                replaceSizes(trash, all);
            }
        }
        return FileName::fromBytes(target);
    }
    return fail(EEXIST);
}

QString TrashWriter::originalPath(const QString& trashedPath) {
    std::string trash, name;
    if (!splitTrashed(FileName::toStd(trashedPath), trash, name)) return {};
    const QByteArray text = readSmall(trash + "/info/" + name + kInfoSuffix);
    bool inGroup = false;
    QByteArray recorded;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) inGroup = line == "[Trash Info]";
        if (inGroup && line.startsWith("Path=")) recorded = QByteArray::fromPercentEncoding(line.mid(5));
    }
    if (recorded.isEmpty()) return {};
    if (!recorded.startsWith('/')) {
        // Relative to the drive's top: the folder holding .Trash-$uid, or holding .Trash/$uid.
        std::string top = parentOf(trash);
        if (lastOf(top) == ".Trash") top = parentOf(top);
        recorded = QByteArray::fromStdString(join(top, recorded.toStdString()));
    }
    const QString original = FileName::fromBytes(recorded);
    return TrashPaths::isPlain(original) ? original : QString();
}

void TrashWriter::forget(const QString& trashedPath) {
    std::string trash, name;
    if (!splitTrashed(FileName::toStd(trashedPath), trash, name)) return;
    ::unlink((trash + "/info/" + name + kInfoSuffix).c_str());
    const std::string sizes = trash + "/directorysizes";
    if (!Platform::existsNoFollow(sizes)) return;
    const QByteArray all = readSmall(sizes), encoded = QByteArray::fromStdString(name).toPercentEncoding("/");
    QByteArray kept;
    bool dropped = false;
    for (const QByteArray& line : all.split('\n')) {
        if (line.isEmpty()) continue;
        if (line.split(' ').value(2) == encoded) {
            dropped = true;
            continue;
        }
        kept += line + '\n';
    }
    if (dropped) replaceSizes(trash, kept);
}
