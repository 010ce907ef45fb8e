#pragma once
// The application's one way into the Trash, kept the way the desktop's file managers keep it, so
// that they list and put back what this application trashed: the item's record in info/ (its
// Path percent-encoded, its local deletion time) is made exclusively before the item is renamed
// into files/; an item on another drive goes to that drive's own Trash and is never copied.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cerrno>
#include <optional>

namespace TrashWriter {

// Moves the item at `path` (a path text of FileName's) into the Trash of the drive it is on.
// The item's new place, or nothing with `error` set to an errno; on failure no record is left.
// An item on a volume that keeps no Trash (memory, system mounts) stays where it is: `kNoTrash`.
constexpr int kNoTrash = ENOTSUP;
// An item on a volume whose shared Trash folder (.Trash) is there but unsafe (no sticky bit, or
// no real folder), where no Trash of the user's own can be made either, stays where it is too.
constexpr int kUnsafeTrash = -2; // no errno has this value
std::optional<QString> move(const QString& path, int* error = nullptr);

// The record's text: the Path as given (absolute, or relative to the drive's top folder).
QByteArray infoText(const QByteArray& pathBytes, const QDateTime& deletedAt);

// What the record of a trashed item says, read as a file manager reads it: the original path
// (relative ones joined to the drive's top folder), empty when the record is missing, malformed,
// or names a path that is not absolute and plain (no "..").
QString originalPath(const QString& trashedPath);

// After an item left the Trash by other means than emptying it: its record and its line in the
// folder-size cache go.
void forget(const QString& trashedPath);

} // namespace TrashWriter
