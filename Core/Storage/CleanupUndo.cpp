/*
 * Keeps the last cleanup as one JSON record and moves its items from the Trash back to where they
 * were. save writes the record, lastRecord reads and checks it, restorable picks the entries that
 * can still go back, and restore passes each of those to putBack and then deletes the record. Disk
 * state is looked at afresh on each call, as nothing is held in memory between them.
 */
#include "Core/Storage/CleanupUndo.h"

#include "Core/Base/AppPaths.h"
#include "Core/Base/FileName.h"
#include "Core/Base/JsonStore.h"
#include "Core/Storage/StorageActions.h"
#include "Core/Storage/TrashPaths.h"
#include "Core/Storage/TrashWriter.h"
#include "Platform/Kernel/ContentFile.h"
#include "Platform/Kernel/SafeFile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cerrno>
#include <cmath>
#include <sys/stat.h>

namespace {
std::string bytesOf(const QString& path) {
    return FileName::toBytes(path).toStdString();
}

bool isInteger(const QJsonValue& v) {
    const double d = v.toDouble();
    return v.isDouble() && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.2e18;
}

// All or nothing: one entry with a missing path or a size like 4096.5 rejects the whole record.
std::optional<CleanupUndo::Record> decode(const QJsonDocument& doc) {
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    if (!o.value("date").isDouble() || !o.value("entries").isArray()) return std::nullopt;
    CleanupUndo::Record r;
    r.date = JsonStore::fromReferenceSeconds(o.value("date").toDouble());
    for (const QJsonValue& v : o.value("entries").toArray()) {
        const QJsonObject e = v.toObject();
        if (!v.isObject() || !e.value("original").isString() || !e.value("trashed").isString() ||
            !isInteger(e.value("size")))
            return std::nullopt;
        r.entries.append({e.value("original").toString(), e.value("trashed").toString(),
                          qint64(e.value("size").toDouble())});
    }
    return r;
}

bool putBack(const CleanupUndo::Entry& e) {
    // Both paths are read from the JSON record, so they are checked before anything on disk is
    // touched.
    if (!TrashPaths::isPlain(e.original) || !TrashPaths::isInUserTrash(e.trashed)) return false;
    const QString folder = e.original.section(QLatin1Char('/'), 0, -2);
    // The folder may have gone since the cleanup. For "/b.txt" the section before the last slash
    // is empty and means the root.
    if (!Platform::makeFolders(folder.isEmpty() ? QStringLiteral("/") : folder)) return false;
    // Fails when anything has taken the place since it was checked.
    if (Platform::renameNoReplace(bytesOf(e.trashed), bytesOf(e.original)) != 0) return false;
    // The Trash would otherwise list an entry whose file is gone.
    TrashWriter::forget(e.trashed);
    return true;
}
} // namespace

QString CleanupUndo::file() {
    return AppPaths::dataFile(QStringLiteral("last-cleanup.json"));
}

void CleanupUndo::save(const QList<Entry>& entries) {
    // A cleanup that moved nothing leaves the previous record in place; any other replaces it.
    if (entries.isEmpty()) return;
    QJsonArray list;
    for (const Entry& e : entries)
        list.append(QJsonObject{{"original", e.original}, {"trashed", e.trashed}, {"size", double(e.size)}});
    const QJsonObject o{{"date", JsonStore::toReferenceSeconds(QDateTime::currentDateTimeUtc())},
                        {"entries", list}};
    JsonStore::File store(file());
    // A record of the wrong shape is kept aside, as every store does, before it is replaced.
    if (const JsonStore::LoadResult loaded = store.load(); loaded.ok() && !decode(loaded.document))
        store.setAside();
    store.write(QJsonDocument(o));
}

std::optional<CleanupUndo::Record> CleanupUndo::lastRecord() {
    JsonStore::File store(file());
    const JsonStore::LoadResult loaded = store.load();
    return loaded.ok() ? decode(loaded.document) : std::nullopt;
}

// An entry qualifies while its trashed file is there and its old place is free. Links are not
// followed, so a dangling link in the old place counts as taken.
QList<CleanupUndo::Entry> CleanupUndo::restorable() {
    QList<Entry> out;
    if (const auto record = lastRecord())
        for (const Entry& e : record->entries)
            if (Platform::existsNoFollow(bytesOf(e.trashed)) &&
                !Platform::existsNoFollow(bytesOf(e.original)))
                out.append(e);
    return out;
}

// Returns {restored, failed}. Entries that restorable() leaves out are in neither number: of 5
// entries, with 1 gone from the Trash and 1 that cannot be moved, the result is {3, 1}.
std::pair<int, int> CleanupUndo::restore() {
    int restored = 0, failed = 0;
    QStringList back;
    for (const Entry& e : restorable()) {
        if (putBack(e)) {
            ++restored;
            back << e.original;
        } else {
            ++failed;
        }
    }
    // Done whatever the outcome, so a record serves one restore.
    Platform::removeFile(file());
    // Announced as a move to the Trash is, so every view that let the items go takes them back.
    if (!back.isEmpty()) emit StorageActions::shared().restored(back);
    return {restored, failed};
}
