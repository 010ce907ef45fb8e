#pragma once
// The names a careless screen loses or spoofs, as bytes: each a case every screen and hand-off
// is run through, so one table says what "every name" means.
#include "Platform/Kernel/PathBytes.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

struct HostileName {
    const char* label;
    QByteArray rel; // below the fixture folder; the last component is the name
};

inline QList<HostileName> hostileNames() {
    QByteArray deep;
    for (int i = 0; i < 19; ++i)
        deep += QByteArray(205, char('a' + i)) + '/';
    return {
        {"percent", "50%25off.jpg"},
        {"newline", "two\nlines.jpg"},
        {"tab", "tab\there.jpg"},
        {"right-to-left override", "photo\xe2\x80\xaegpj.exe"},
        {"not UTF-8", "bad\xff"
                      "name.jpg"},
        {"255-byte name", QByteArray(251, 'n') + ".jpg"},
        {"4,000-byte path", deep + "deep.jpg"},
        {"leading dash", "-rf.jpg"},
        {"spaces only", "   "},
        {"next line", "nel\xc2\x85.jpg"},
        {"line separator", "ls\xe2\x80\xa8.jpg"},
        {"composed", "caf\xc3\xa9.jpg"},
        {"decomposed", "cafe\xcc\x81.jpg"},
        {"ends in a space", "space.jpg "},
    };
}

// The last component of a path or relative name, as bytes.
inline QByteArray lastName(const QByteArray& rel) {
    return rel.mid(rel.lastIndexOf('/') + 1);
}

// Folders a writer is asked to save into, by the same rules.
inline QList<HostileName> hostileFolders() {
    return {
        {"not UTF-8", "bad\xff"
                      "name"},
        {"newline", "evil\nname"},
        {"right-to-left override", "rtl\xe2\x80\xae"
                                   "dir"},
        {"decomposed", "cafe\xcc\x81"},
        {"ends in a space", "space "},
    };
}

// Where Qt's own path handling would put a file meant for `path` (bytes): each byte that is not
// UTF-8 read as U+FFFD, and whatever QFile::encodeName makes of the text. A writer that goes by
// the bytes never touches these; one that goes by a QString path writes over them.
inline QList<QByteArray> qtTwinsOf(const QByteArray& path) {
    QList<QByteArray> out;
    const QByteArray replaced = QString::fromUtf8(path).toUtf8();
    if (replaced != path) out << replaced;
    const QByteArray encoded = QFile::encodeName(Platform::PathBytes::fromBytes(path));
    if (encoded != path && !out.contains(encoded)) out << encoded;
    return out;
}

// The whole file at `path` (bytes), or nothing when it cannot be read.
inline std::optional<QByteArray> bytesAt(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    QByteArray out;
    char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        out.append(buf, n);
    ::close(fd);
    return out;
}

// Puts `content` (the user's own file) at every place a lossy writer would write `path`, making
// the twin folders on the way; the twins' paths.
inline QList<QByteArray> plantTwins(const QByteArray& path, const QByteArray& content);

// Writes `content` at `top`/`rel`, making the folders on the way; false when it cannot.
inline bool writeHostile(const QByteArray& top, const QByteArray& rel, const QByteArray& content) {
    const QByteArray path = top + '/' + rel;
    for (qsizetype at = top.size() + 1; (at = path.indexOf('/', at)) > 0; ++at)
        ::mkdir(path.left(at).constData(), 0755);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ::close(fd);
    return ok;
}

inline QList<QByteArray> plantTwins(const QByteArray& path, const QByteArray& content) {
    const QList<QByteArray> twins = qtTwinsOf(path);
    for (const QByteArray& t : twins)
        writeHostile(QByteArray(), t.mid(1), content);
    return twins;
}
