#pragma once
// The record of the last cleanup's moves to the Trash, so that all of it can be put back while
// it is still there: saved by the cleanup, read and deleted by the restore.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace CleanupUndo {

struct Entry {
    QString original; // where the item was
    QString trashed;  // where the Trash put it
    qint64 size = 0;  // for display only
    bool operator==(const Entry&) const = default;
};

struct Record {
    QDateTime date;
    QList<Entry> entries;
};

// The data folder's last-cleanup.json.
QString file();
// Replaces the record; an empty list leaves the earlier one as it is.
void save(const QList<Entry>& entries);
std::optional<Record> lastRecord();
// The entries whose Trash copy is still there and whose original place is free, in order.
QList<Entry> restorable();
// Puts back every restorable entry and deletes the record: (restored, failed). An entry whose
// paths could name anything outside this user's Trash counts as failed and is not touched.
std::pair<int, int> restore();

} // namespace CleanupUndo
