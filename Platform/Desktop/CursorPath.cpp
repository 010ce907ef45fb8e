/*
 * Builds a private copy of the user's cursor themes, taking only cursor files that pass a check of
 * format and size, and points the cursor library at it. useOwnCopy has to run before makeCopy: it
 * saves the user's folders and themes in two file-level lists, then replaces XCURSOR_PATH.
 * makeCopy hands those lists to a detached thread, where copyThemes fills a temporary folder that
 * is then renamed into place.
 */
#include "Platform/Desktop/CursorPath.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Kernel/ChildEnvironment.h"
#include "Platform/Kernel/PathBytes.h"
#include "Platform/Kernel/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtEndian>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr quint32 kImageChunk = 0xfffd0002, kCommentChunk = 0xfffe0001;
constexpr quint32 kImageHeader = 36, kMaxToc = 0x10000;

// Checks no bounds: the caller must know that four bytes lie at this offset. The offset need not
// be aligned.
quint32 le(const QByteArray& b, quint64 at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// A cursor's name as Qt asks for it: plain letters, digits and "._+-", not hidden.
bool isCursorName(const QString& name) {
    if (name.isEmpty() || name.size() > 255 || name.startsWith(QLatin1Char('.'))) return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_') && c != QLatin1Char('.') &&
            c != QLatin1Char('+') && c != QLatin1Char('-'))
            return false;
    return true;
}

// The themes an index inherits, as the library reads the first Inherits line.
QStringList inheritsOf(const QByteArray& index) {
    for (const QByteArray& raw : index.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (!line.startsWith("Inherits")) continue;
        const QByteArray rest = line.mid(8).trimmed();
        // A line such as "InheritsFrom=x" passes the prefix test but is dropped here, and the
        // search goes on.
        if (!rest.startsWith('=')) continue;
        // "Inherits=a,b; c" gives a, b and c.
        QStringList out;
        for (const QByteArray& n :
             rest.mid(1).replace(',', ' ').replace(';', ' ').replace(':', ' ').simplified().split(' '))
            if (!n.isEmpty()) out << QString::fromUtf8(n);
        return out;
    }
    return {};
}

// A new file of the copy, written whole; never through a link.
bool writeNew(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(Platform::PathBytes::toBytes(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from where the last one
        // ended.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    ::close(fd);
    return done == bytes.size();
}

} // namespace

namespace Platform::CursorPath {

QStringList folders(const QString& path, const QString& home) {
    QStringList out;
    for (QString f : path.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (f.startsWith(QLatin1Char('~'))) f = home + f.mid(1);
        out << f;
    }
    return out;
}

bool isThemeName(const QString& name) {
    // The name becomes one folder in a path, so it must neither split the path nor climb out of
    // it.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(QChar(0));
}

bool isCursorFile(const QByteArray& b) {
    // Sizes are summed in 64 bits, so that 32-bit fields from the file cannot wrap past the end
    // checks.
    const quint64 size = quint64(b.size());
    if (size < 16 || !b.startsWith("Xcur")) return false;
    const quint32 header = le(b, 4), toc = le(b, 12);
    // Each table entry takes 12 bytes: a header of 16 with two entries needs a file of at least
    // 40.
    if (header < 16 || toc == 0 || toc > kMaxToc || header + quint64(toc) * 12 > size) return false;
    for (quint32 i = 0; i < toc; ++i) {
        const quint64 entry = header + quint64(i) * 12;
        const quint32 type = le(b, entry), position = le(b, entry + 8);
        if (type == kImageChunk) {
            // Tested before the fields are read; the furthest of them ends 32 bytes into the
            // chunk.
            if (position + quint64(kImageHeader) > size) return false;
            const quint32 chunkHeader = le(b, position), width = le(b, position + 16),
                          height = le(b, position + 20);
            if (chunkHeader < kImageHeader || le(b, position + 4) != kImageChunk || width == 0 ||
                height == 0 || width > kMaxCursorSide || height > kMaxCursorSide ||
                le(b, position + 24) > width || le(b, position + 28) > height)
                return false;
            // Four bytes a pixel: a 32 by 32 image with a 36-byte header needs 36 + 4096 = 4132
            // bytes from its position.
            if (position + quint64(chunkHeader) + quint64(width) * height * 4 > size) return false;
        } else if (type == kCommentChunk) {
            // The first test has to pass before the text's length at offset 16 may be read.
            if (position + quint64(20) > size || position + quint64(20) + le(b, position + 16) > size)
                return false;
        }
    }
    return true;
}

// Fills into from scratch, deleting what stood there. Files refused for their kind, size or format
// are named in left and the work goes on. Linking against previous needs both folders on one file
// system; where a link fails, the file is written instead.
Copy copyThemes(const QStringList& from, const QStringList& themes, const QString& into,
                const QString& previous, const QStringList& also) {
    Copy copy;
    removeTree(into);
    if (!makeFolders(into)) {
        copy.left << QStringLiteral("%1 could not be made").arg(into);
        return copy;
    }
    // Breadth first, so that a theme's inherits are copied after it; each theme once.
    std::deque<std::pair<QString, int>> todo;
    QSet<QString> queued;
    for (const QString& t : themes)
        if (!queued.contains(t)) {
            queued.insert(t);
            todo.emplace_back(t, 0);
        }
    QStringList order;
    QHash<QString, QStringList> inherits;
    // Keyed by device and inode, which all links to one file share. Themes often give one image
    // many names; each further name becomes a hard link and adds nothing to the byte count.
    QHash<QPair<quint64, quint64>, QString> written; // a file met again under another name: linked
    qsizetype nextAlso = 0;
    while (order.size() < kMaxThemes) {
        // The other themes once the chosen ones and all they inherit are in.
        while (todo.empty() && nextAlso < also.size())
            if (const QString& t = also[nextAlso++]; !queued.contains(t)) {
                queued.insert(t);
                todo.emplace_back(t, 0);
            }
        if (todo.empty()) break;
        const auto [theme, depth] = todo.front();
        todo.pop_front();
        if (!isThemeName(theme)) {
            copy.left << QStringLiteral("the theme name %1 names no theme folder").arg(theme);
            continue;
        }
        const QString target = into + QLatin1Char('/') + theme;
        bool found = false, indexRead = false;
        // Shared by all the folders: the first that yields a good cursor of a name wins, while a
        // refused file leaves the name open to a later folder.
        QSet<QString> taken;
        for (const QString& folder : from) {
            const QString dir = folder + QLatin1Char('/') + theme;
            if (!isFolder(dir)) continue;
            found = true;
            if (!indexRead) {
                const QString index = dir + QStringLiteral("/index.theme");
                const FileRead r = readNamedFile(index, kMaxIndexBytes);
                if (r.status == FileRead::read) {
                    indexRead = true;
                    inherits.insert(theme, inheritsOf(r.bytes));
                } else if (r.status != FileRead::missing) {
                    copy.left << QStringLiteral("%1 is no index it may read").arg(index);
                }
            }
            const QString cursors = dir + QStringLiteral("/cursors");
            if (!isFolder(cursors)) continue;
            // What cannot be listed is not copied: the library would open each name it knows.
            for (const QString& name : entryNames(cursors)) {
                if (taken.contains(name) || !isCursorName(name)) continue;
                const QString file = cursors + QLatin1Char('/') + name;
                struct stat st {};
                // stat follows links, so a link to a regular file is taken as that file and a
                // dangling one is skipped.
                if (::stat(PathBytes::toBytes(file).constData(), &st) != 0) continue;
                if (!S_ISREG(st.st_mode)) {
                    if (!S_ISDIR(st.st_mode)) copy.left << QStringLiteral("%1 is no regular file").arg(file);
                    continue;
                }
                const QString to = target + QStringLiteral("/cursors/") + name;
                if (taken.isEmpty() && !makeFolders(target + QStringLiteral("/cursors"))) break;
                const QPair<quint64, quint64> key{quint64(st.st_dev), quint64(st.st_ino)};
                if (const auto same = written.constFind(key); same != written.constEnd()) {
                    if (::link(PathBytes::toBytes(*same).constData(), PathBytes::toBytes(to).constData()) ==
                        0)
                        taken.insert(name);
                    continue;
                }
                const FileRead r = readNamedFile(file, kMaxCursorBytes);
                if (r.status != FileRead::read) {
                    copy.left << QStringLiteral("%1 is no file of a cursor's size").arg(file);
                    continue;
                }
                if (!isCursorFile(r.bytes)) {
                    copy.left << QStringLiteral("%1 is no cursor of a cursor's size").arg(file);
                    continue;
                }
                if (copy.bytes + r.bytes.size() > kMaxCopyBytes) {
                    copy.left << QStringLiteral("%1 is past what the copy takes").arg(file);
                    continue;
                }
                // A file the last copy holds as it is now is linked, not written again.
                const QString before = previous.isEmpty() ? QString() : previous + to.mid(into.size());
                // before is the same place in the last copy: with into /c/new and previous /c/old,
                // /c/new/t/cursors/x is compared with /c/old/t/cursors/x. The link is tried only
                // once the bytes are equal.
                const bool same =
                    !before.isEmpty() && readRegularFile(before, kMaxCursorBytes).bytes == r.bytes &&
                    ::link(PathBytes::toBytes(before).constData(), PathBytes::toBytes(to).constData()) == 0;
                if (!same && !writeNew(to, r.bytes)) continue;
                // Counted for linked files of the last copy too, so the limit holds for the
                // content and not for what was newly written.
                copy.bytes += r.bytes.size();
                taken.insert(name);
                written.insert(key, to);
            }
        }
        // A theme found in no folder uses up none of the theme limit.
        if (!found) continue;
        // Listed even without cursors of its own, since its inherits still lead on to other
        // themes.
        order << theme;
        // Depth starts at 0: with a limit of 3, themes at depth 2 are copied but queue nothing
        // further.
        if (depth + 1 >= kMaxDepth) continue;
        for (const QString& next : inherits.value(theme))
            if (!queued.contains(next)) {
                queued.insert(next);
                todo.emplace_back(next, depth + 1);
            }
    }
    // Each index inherits only themes copied after it: the library follows inherits without
    // remembering where it has been, and no name leads out of the copy.
    for (qsizetype i = 0; i < order.size(); ++i) {
        // If a and b inherit each other and were copied in that order, a keeps b, but b drops a,
        // whose index 0 is not past its own 1. A theme that was not copied has index -1 and drops
        // out the same way.
        QStringList kept;
        for (const QString& next : inherits.value(order[i]))
            if (order.indexOf(next) > i && !kept.contains(next)) kept << next;
        // A theme that gave no cursors has no folder yet.
        makeFolders(into + QLatin1Char('/') + order[i]);
        writeNew(into + QLatin1Char('/') + order[i] + QStringLiteral("/index.theme"),
                 "[Icon Theme]\nInherits=" + kept.join(QLatin1Char(',')).toUtf8() + "\n");
    }
    copy.themes = order;
    return copy;
}

QString copyFolder() {
    return xdgHome(XdgBase::cache) + QStringLiteral("/Rurodida/cursors");
}

namespace {
// What the library would have read: the user's path and theme, taken before they are pointed at
// the copy.
QStringList userFolders;
// Both lists are written by useOwnCopy and read by makeCopy without a lock, so the two calls must
// not overlap. The thread works on its own copies.
QStringList userThemes;
} // namespace

void useOwnCopy() {
    const QByteArray set = qgetenv("XCURSOR_PATH");
    // Only an unset variable takes the default path; one set to nothing gives no folders.
    const QString path = set.isNull() ? QString::fromLatin1(kDefaultPath) : PathBytes::fromBytes(set);
    userFolders = folders(path, homeFolder());
    const QString chosen = PathBytes::environment("XCURSOR_THEME");
    userThemes.clear();
    if (isThemeName(chosen)) userThemes << chosen;
    // May repeat the chosen theme; copyThemes queues each name once.
    userThemes << QStringLiteral("default");
    // Comes after the user's value was read above, which would otherwise be lost.
    ChildEnvironment::setOwn("XCURSOR_PATH", PathBytes::toBytes(copyFolder()));
    // A theme named otherwise would be looked for outside the copy.
    if (!chosen.isEmpty() && !isThemeName(chosen)) ChildEnvironment::setOwn("XCURSOR_THEME", QByteArray());
}

void makeCopy() {
    // Made beside the copy and put in its place when whole: until then the library finds no
    // theme there and draws the X server's cursors.
    std::thread([from = userFolders, themes = userThemes, into = copyFolder()] {
        // A sibling of the copy lies on the same file system, as both the rename and the hard
        // links need.
        QByteArray making = PathBytes::toBytes(into) + ".new.XXXXXX";
        // mkdtemp needs the parent folder to exist, and writes the final name into making.
        if (!makeFolders(QFileInfo(into).path()) || !::mkdtemp(making.data())) return;
        const QString folder = PathBytes::fromBytes(making);
        // The desktop's own settings may name any theme of the path (and name another while the
        // program runs): every theme with cursors is copied after the chosen ones.
        QStringList installed;
        for (const QString& f : from)
            for (const QString& name : entryNames(f))
                if (isThemeName(name) && isFolder(f + QLatin1Char('/') + name + QStringLiteral("/cursors")))
                    installed << name;
        // A fixed order makes each run keep the same themes when a limit cuts the copy short.
        installed.sort();
        // The copy now in place serves as previous, so it must not be removed before this returns.
        const Copy copy = copyThemes(from, themes, folder, into, installed);
        for (const QString& why : copy.left)
            std::fprintf(stderr, "Rurodida: a cursor is left out: %s\n", PathBytes::toBytes(why).constData());
        // A folder cannot be renamed over one with entries, so the old copy goes first. Files
        // linked into the new copy outlive it.
        removeTree(into);
        if (!renamePath(folder, into)) removeTree(folder);
    }).detach();
}

} // namespace Platform::CursorPath
