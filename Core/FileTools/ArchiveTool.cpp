#include "Core/FileTools/ArchiveTool.h"

#include "Core/Base/FileName.h"
#include "Core/FileTools/OutputName.h"
#include "Platform/Kernel/FolderReader.h"
#include "Platform/Kernel/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <fcntl.h>
#include <locale.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;
using Writer = std::unique_ptr<archive, decltype(&archive_write_free)>;

// Room left on the disk after every file extracted, so the system keeps working when an archive
// is larger than the space.
constexpr qint64 reserveBytes = 64ll << 20;

QByteArray local(const QString& path) {
    return FileName::toBytes(path);
}

QString shown(const QString& path) {
    return FileName::displayPath(path);
}

// Moves `from` to `to` only if nothing is at `to` yet.
bool renameNew(const QString& from, const QString& to) {
    return ::renameat2(AT_FDCWD, local(from).constData(), AT_FDCWD, local(to).constData(),
                       RENAME_NOREPLACE) == 0;
}

// The locales a zip entry's header is written in. Zip marks each entry's name as UTF-8 or not
// by a flag of its own, which the writer sets from the locale the header is written in: an entry
// whose name (and link target) is UTF-8 is written in a UTF-8 locale and says so, one that is
// not in the "C" locale, stored as its bytes without the flag. One odd name so never takes the
// flag from the others.
//
// A reader composes a name marked as UTF-8 ("cafe\u0301" reads "café", its twin's name), so a
// name that is not composed goes in unmarked, as its bytes, like one that is not UTF-8.
bool readsBackMarked(std::string_view bytes) {
    if (!FileName::isValidUtf8(bytes)) return false;
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    return text.normalized(QString::NormalizationForm_C) == text;
}

struct EntryLocales {
    locale_t utf8 = ::newlocale(LC_ALL_MASK, "C.UTF-8", locale_t(nullptr));
    locale_t plain = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    EntryLocales() = default;
    EntryLocales(const EntryLocales&) = delete;
    EntryLocales& operator=(const EntryLocales&) = delete;
    ~EntryLocales() {
        if (utf8) ::freelocale(utf8);
        if (plain) ::freelocale(plain);
    }
};

// `path` and the member `name` as bytes. What has no content an archive can hold (a FIFO, a
// device, a socket, a link that cannot be read) is left out and its member name added to
// `refused`.
bool addFile(archive* a, const std::string& path, const std::string& name, const EntryLocales& locales,
             QString& error, QStringList& refused) {
    const QString text = FileName::fromBytes(path);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        error = QStringLiteral("“%1” could not be read.").arg(shown(text));
        return false;
    }
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> e(archive_entry_new(), archive_entry_free);
    archive_entry_copy_stat(e.get(), &st);
    bool utf8 = readsBackMarked(name);
    archive_entry_set_uid(e.get(), 0);
    archive_entry_set_gid(e.get(), 0);
    int fd = -1;
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        if (n < 0) {
            refused << FileName::displayPath(FileName::fromBytes(name));
            return true;
        }
        target[n] = 0;
        utf8 = utf8 && readsBackMarked(std::string_view(target, size_t(n)));
        archive_entry_set_symlink(e.get(), target);
    } else if (S_ISREG(st.st_mode)) {
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            error = QStringLiteral("“%1” could not be read.").arg(shown(text));
            return false;
        }
    } else if (!S_ISDIR(st.st_mode)) {
        refused << FileName::displayPath(FileName::fromBytes(name));
        return true;
    }
    const locale_t entryLocale = utf8 ? locales.utf8 : locales.plain;
    const locale_t before = entryLocale ? ::uselocale(entryLocale) : locale_t(nullptr);
    // As bytes in either locale: the writer's own UTF-8 path would compose "cafe\u0301" into its
    // twin "café".
    archive_entry_copy_pathname(e.get(), name.c_str());
    bool ok = archive_write_header(a, e.get()) == ARCHIVE_OK;
    if (entryLocale) ::uselocale(before);
    char buf[64 * 1024];
    for (ssize_t n; ok && fd >= 0 && (n = ::read(fd, buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0 && archive_write_data(a, buf, size_t(n)) == n;
    }
    if (fd >= 0) ::close(fd);
    if (!ok) error = QStringLiteral("“%1” could not be added to the archive.").arg(shown(text));
    return ok;
}

// An entry name safe to place under the new folder: relative, no "..", no empty name.
QStringList safeParts(const char* bytes) {
    if (!bytes) return {};
    const QString name = FileName::fromBytes(std::string_view(bytes));
    if (name.startsWith('/')) return {};
    QStringList parts;
    for (const QString& p : name.split('/', Qt::SkipEmptyParts)) {
        if (p == "..") return {};
        if (p != ".") parts.append(p);
    }
    return parts;
}

// Opens (making it if needed) the folder `parts` names under `root`, never through a link.
int openFolder(int root, const QStringList& parts) {
    int fd = ::dup(root);
    for (const QString& p : parts) {
        const QByteArray n = local(p);
        ::mkdirat(fd, n.constData(), 0755);
        const int next = ::openat(fd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        if (next < 0) return -1;
        fd = next;
    }
    return fd;
}

enum class Step { written, refused, failed, full };

// An entry's name as the archive gives it: the bytes, for a name that is not UTF-8 too.
const char* entryBytes(archive_entry* e) {
    const char* raw = archive_entry_pathname(e);
    return raw ? raw : archive_entry_pathname_utf8(e);
}

// An entry's name as a report lists it: one line, whatever bytes the archive gave it.
QString entryName(archive_entry* e) {
    const char* bytes = entryBytes(e);
    return FileName::displayPath(bytes ? FileName::fromBytes(std::string_view(bytes)) : QString());
}

Step writeEntry(archive* a, archive_entry* e, int root) {
    QStringList parts = safeParts(entryBytes(e));
    if (parts.isEmpty()) return Step::refused;
    const mode_t type = archive_entry_filetype(e);
    if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK) return Step::refused;
    if (archive_entry_hardlink(e)) return Step::refused;
    const QString leaf = type == AE_IFDIR ? QString() : parts.takeLast();
    const int dir = openFolder(root, parts);
    if (dir < 0) return Step::refused; // a folder in the way is a link or a file
    Step step = Step::written;
    if (type == AE_IFLNK) {
        const char* target = archive_entry_symlink(e);
        if (!target || ::symlinkat(target, dir, local(leaf).constData()) != 0) step = Step::refused;
    } else if (type == AE_IFREG) {
        struct statvfs vfs {};
        const qint64 size = archive_entry_size_is_set(e) ? archive_entry_size(e) : 0;
        if (::fstatvfs(dir, &vfs) == 0 && size + reserveBytes > qint64(vfs.f_bavail) * qint64(vfs.f_frsize)) {
            ::close(dir);
            return Step::full;
        }
        // Executable bits survive; set-id bits and owners never do.
        const mode_t mode = (archive_entry_perm(e) & 0111) ? 0755 : 0644;
        const int fd = ::openat(dir, local(leaf).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            ::close(dir);
            return Step::refused; // a name given twice, or through a link
        }
        const void* buf;
        size_t len;
        la_int64_t offset;
        int r;
        while ((r = archive_read_data_block(a, &buf, &len, &offset)) == ARCHIVE_OK) {
            if (::pwrite(fd, buf, len, offset) != ssize_t(len)) {
                step = errno == ENOSPC ? Step::full : Step::failed;
                break;
            }
        }
        if (step == Step::written && r != ARCHIVE_EOF) step = Step::failed;
        ::close(fd);
    }
    ::close(dir);
    return step;
}
} // namespace

ArchiveTool::Result ArchiveTool::compress(const QStringList& inputs, const QString& zipPath) {
    // Every member first, by the names' bytes: a file whose name is not UTF-8 goes in like any
    // other, and a folder that cannot be read fails the archive before anything is written.
    std::vector<std::pair<std::string, std::string>> members; // path, member name
    for (const QString& input : inputs) {
        const std::string path = FileName::toStd(QDir::cleanPath(QDir(input).absolutePath()));
        const size_t cut = path.rfind('/') + 1; // members are named from the input's own name on
        members.emplace_back(path, path.substr(cut));
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
            !Platform::walkTree(path, [&](const std::string& p, const Platform::EntryStatus&, bool) {
                members.emplace_back(p, p.substr(cut));
                return true;
            }))
            return {{}, QStringLiteral("A folder in “%1” could not be read.").arg(shown(input))};
    }

    const QFileInfo out(zipPath);
    const QString temp = OutputName::free(out.absolutePath(), "." + out.fileName() + ".part", {});
    const EntryLocales locales;
    Writer w(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(w.get());
    QString error;
    QStringList refused;
    if (archive_write_open_filename(w.get(), local(temp).constData()) != ARCHIVE_OK)
        return {{}, QStringLiteral("“%1” could not be written.").arg(shown(zipPath))};
    bool ok = true;
    for (const auto& [path, name] : members)
        if (!(ok = addFile(w.get(), path, name, locales, error, refused))) break;
    ok = archive_write_close(w.get()) == ARCHIVE_OK && ok;
    if (ok && !renameNew(temp, zipPath)) {
        ok = false;
        error = QStringLiteral("“%1” could not be written.").arg(shown(zipPath));
    }
    if (!ok) {
        ::unlink(local(temp).constData());
        return {{},
                error.isEmpty() ? QStringLiteral("“%1” could not be written.").arg(shown(zipPath)) : error};
    }
    return {zipPath, {}, refused};
}

ArchiveTool::Result ArchiveTool::extract(const QString& archivePath, const QString& outFolder) {
    const QFileInfo in(archivePath);
    const QString folder = outFolder.isEmpty() ? in.absolutePath() : outFolder;
    QString base = OutputName::baseOf(archivePath);
    if (base.endsWith(".tar")) base.chop(4);
    const QString target = OutputName::free(folder, base, {});
    const QString temp = OutputName::free(folder, "." + base + ".part", {});
    const auto failed = [&](const QString& why) {
        Platform::removeTree(temp);
        return Result{{}, why};
    };
    if (::mkdir(local(temp).constData(), 0755) != 0)
        return {{}, QStringLiteral("No folder could be made in “%1”.").arg(shown(folder))};
    const int root = ::open(local(temp).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (root < 0) return failed(QStringLiteral("No folder could be made in “%1”.").arg(shown(folder)));

    Reader r(archive_read_new(), archive_read_free);
    archive_read_support_format_zip(r.get());
    archive_read_support_format_tar(r.get());
    archive_read_support_format_gnutar(r.get());
    archive_read_support_filter_all(r.get());
    QString error;
    QStringList refused;
    if (archive_read_open_filename(r.get(), local(archivePath).constData(), 64 * 1024) != ARCHIVE_OK) {
        error = QStringLiteral("“%1” is not a zip or tar archive.").arg(FileName::displayLast(archivePath));
    } else {
        archive_entry* e = nullptr;
        int h;
        while (error.isEmpty() && (h = archive_read_next_header(r.get(), &e)) != ARCHIVE_EOF) {
            if (h < ARCHIVE_WARN) {
                error = QStringLiteral("“%1” is damaged.").arg(FileName::displayLast(archivePath));
                break;
            }
            switch (writeEntry(r.get(), e, root)) {
            case Step::written:
                break;
            case Step::refused:
                refused << entryName(e);
                break;
            case Step::failed:
                error =
                    QStringLiteral("“%1” could not be extracted.").arg(FileName::displayLast(archivePath));
                break;
            case Step::full:
                error = QStringLiteral("“%1” was not extracted: the disk would fill.")
                            .arg(FileName::displayLast(archivePath));
                break;
            }
        }
    }
    ::close(root);
    if (!error.isEmpty()) return failed(error);
    if (!renameNew(temp, target)) return failed(QStringLiteral("“%1” could not be made.").arg(shown(target)));
    return {target, {}, refused};
}
