#pragma once
// Reading and writing the JSON files of the data folder: whole, atomic, and never losing a
// file. One that fails to decode or is far too large is kept aside as NAME.corrupt before
// anything is written over it; one that exists but cannot be read (no permission, a link, a
// FIFO or device in its place) is left alone, and the store works from its defaults in memory.
#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QString>

namespace JsonStore {

enum class LoadState { Missing, Loaded, Corrupt, Unreadable };

struct LoadResult {
    LoadState state = LoadState::Missing;
    QJsonDocument document;
    bool ok() const { return state == LoadState::Loaded; }
};

// Caps on what a store's format can plausibly hold; anything larger is kept aside unread.
constexpr qint64 kDefaultMaxBytes = 8 * 1024 * 1024;
constexpr qint64 kHistoryMaxBytes = 64 * 1024 * 1024;

// Reads and parses a JSON file. A regular file that is not JSON, or over `maxBytes`, is moved
// aside at once. Says once on standard error when something there cannot be read.
LoadResult load(const QString& path, qint64 maxBytes = kDefaultMaxBytes);

// For stores whose file parses as JSON but has the wrong shape: keep it aside so the next
// write does not destroy it. Returns the path it was moved to, empty when nothing was moved.
QString setAside(const QString& path);

// Writes the bytes atomically (a new file beside it, flushed, then renamed over the name),
// creating the folder. A link at the path is replaced, never followed. False on failure, a full
// disk included; the old file is then left as it was.
bool writeBytes(const QString& path, const QByteArray& bytes);
bool write(const QString& path, const QJsonDocument& doc, bool pretty = false);

// One store's file. It remembers what loading found, so a file that exists but could not be
// read, or could not be kept aside, is never written over while the application runs.
class File {
public:
    explicit File(QString path, qint64 maxBytes = kDefaultMaxBytes);
    const QString& path() const { return m_path; }
    LoadResult load();
    // For a file of the wrong shape; when it cannot be moved, it is not written over either.
    void setAside();
    // False when refused or failed; a failed write is the store's to try again later. What is
    // over the store's cap is refused, as loading it would be.
    // `mode` sets the new file's permissions (a private log); otherwise an existing file's stay.
    bool write(const QJsonDocument& doc, bool pretty = false, int mode = -1) const;
    bool mayWrite() const { return !m_keep; }

private:
    QString m_path;
    qint64 m_maxBytes;
    bool m_keep = false;
};

// Dates as seconds since 1 January 2001 UTC, as the stored files keep them.
double toReferenceSeconds(const QDateTime& t);
QDateTime fromReferenceSeconds(double seconds);
constexpr qint64 kReferenceEpochOffset = 978307200; // 2001-01-01T00:00:00Z in Unix seconds

} // namespace JsonStore
