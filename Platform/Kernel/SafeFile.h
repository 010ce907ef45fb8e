#pragma once
// Reading and replacing small files the application owns, safely against what may have been put
// in their place: a FIFO that would block the first open, a link to a device that never ends, a
// link that would carry a write somewhere else, and a disk that fills up half way through.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <sys/types.h>

class QFile;

namespace Platform {

struct FileRead {
    enum Status {
        missing,    // nothing at the path
        read,       // a regular file, read whole
        tooLarge,   // a regular file over the size asked for; nothing was read
        unreadable, // something is there that cannot or may not be read: a link, a FIFO, a
                    // device, a folder, a file without read permission, a read error
    };
    Status status = missing;
    QByteArray bytes;
    QString error; // why it was unreadable, for one line to the user
};

// Opens without following a link at the last component and without blocking, and reads only a
// regular file of at most `maxBytes`.
FileRead readRegularFile(const QString& path, qint64 maxBytes);

// Reads a file that outside data names (a desktop or autostart entry, an icon, a picture to
// preview): links are followed, but only a regular file of at most `maxBytes` is read, and the
// open never waits, so a FIFO, a device or a link to one is refused at once. Every such file is
// read through here.
FileRead readNamedFile(const QString& path, qint64 maxBytes);
// The same file opened for a reader that takes a device (images, text read in part): false,
// with `file` closed, unless it is a regular file of at most `maxBytes`; `why` then says why, as
// `FileRead::error` does ("Permission denied", "it is a folder", …).
bool openNamedFile(QFile& file, const QString& path, qint64 maxBytes, QString* why = nullptr);
// Whether the path names a regular file (links followed), told without opening it.
bool isRegularFile(const QString& path);
// Whether the path names a folder (links followed), told without opening it.
bool isFolder(const QString& path);
// Whether a library that opens the path with a plain blocking open (links followed) gets an
// answer at once: nothing there, a folder or a regular file (of at most `maxBytes` when given)
// do; a FIFO, a device or a socket may hold it. Told without opening it.
bool opensWithoutWaiting(const QString& path, qint64 maxBytes = -1);
// The names in a folder, "." and ".." left out; none when it cannot be read.
QStringList entryNames(const QString& folder);

// Replaces the file at `path` with `bytes`: a new file created exclusively beside it, written,
// flushed to disk and renamed over the name. A link at the path is replaced itself, never
// followed. On any failure (a full disk included) the old file is left exactly as it was and the
// temporary file removed. The new file keeps the mode of the regular file it replaces, else
// `mode` (the process's umask applies), unless `forcedMode` is given.
bool replaceFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                 std::optional<mode_t> forcedMode = std::nullopt);
// Writes a new file at `path` the same way, but only if nothing (a dangling link included) holds
// the name by the time it is renamed into place: a name checked free and taken since is never
// replaced. `error` then reads "a file of that name is already there".
bool createFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Makes the folder and every missing one above it, by the names' bytes; true when it is a folder.
bool makeFolders(const QString& path);
// Renames by the names' bytes, replacing what is at `to` (a folder excepted); false on failure.
bool renamePath(const QString& from, const QString& to);
// Removes a file or link (never what it points at) by its bytes; true when nothing is left there.
bool removeFile(const QString& path);
// Deletes everything inside the open folder `fd`, links as links, never entering another device
// than `device`; the folder itself stays. False when anything could not be deleted.
bool clearFolder(int fd, dev_t device);
// Deletes the folder at `path` with everything in it, as `clearFolder` does, then the folder.
bool removeTree(const QString& path);

} // namespace Platform
