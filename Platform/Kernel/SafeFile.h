#pragma once
// Reading and replacing small files the application owns, safely against what may have been put
// in their place: a FIFO that would block the first open, a link to a device that never ends, a
// link that would carry a write somewhere else, and a disk that fills up half way through.
#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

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

// Replaces the file at `path` with `bytes`: a new file created exclusively beside it, written,
// flushed to disk and renamed over the name. A link at the path is replaced itself, never
// followed. On any failure (a full disk included) the old file is left exactly as it was and the
// temporary file removed. The new file keeps the mode of the regular file it replaces, else
// `mode` (the process's umask applies), unless `forcedMode` is given.
bool replaceFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                 std::optional<mode_t> forcedMode = std::nullopt);

} // namespace Platform
