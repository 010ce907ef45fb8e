#pragma once
// Reading and writing the JSON files of the data folder: whole, atomic, and never losing a
// file that fails to decode (it is kept aside as NAME.corrupt before anything is written over it).
#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QString>

namespace JsonStore {

enum class LoadState { Missing, Loaded, Corrupt };

struct LoadResult {
    LoadState state = LoadState::Missing;
    QJsonDocument document;
    bool ok() const { return state == LoadState::Loaded; }
};

// Reads and parses a JSON file. A file that exists but is not JSON is moved aside at once.
LoadResult load(const QString& path);

// For stores whose file parses as JSON but has the wrong shape: keep it aside so the next
// write does not destroy it. Returns the path it was moved to, empty when nothing was moved.
QString setAside(const QString& path);

// Writes the bytes atomically (temporary file + rename), creating the folder. False on failure;
// the old file is then left as it was.
bool writeBytes(const QString& path, const QByteArray& bytes);
bool write(const QString& path, const QJsonDocument& doc, bool pretty = false);

// Dates as seconds since 1 January 2001 UTC, as the stored files keep them.
double toReferenceSeconds(const QDateTime& t);
QDateTime fromReferenceSeconds(double seconds);
constexpr qint64 kReferenceEpochOffset = 978307200; // 2001-01-01T00:00:00Z in Unix seconds

} // namespace JsonStore
