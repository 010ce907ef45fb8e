/*
 * Compares a scan's top-level sizes with the snapshot stored under the same path, then replaces
 * that snapshot. update() reads the whole map through decode(), works out the changes, signals
 * them and writes the map back through encode(). Snapshots of other paths are carried along, which
 * is why the full map is loaded each time.
 */
#include "Core/Storage/ScanGrowth.h"

#include "Core/Base/AppPaths.h"
#include "Core/Storage/FileTree.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <cmath>

namespace {
struct Snapshot {
    double date = 0; // seconds since 2001
    QMap<QString, qint64> sizes;
};

bool isInteger(const QJsonValue& v) {
    if (!v.isDouble()) return false;
    const double d = v.toDouble();
    return std::isfinite(d) && std::floor(d) == d;
}

// The whole map, or nothing when any part of it has the wrong shape.
std::optional<QMap<QString, Snapshot>> decode(const QJsonDocument& doc) {
    if (!doc.isObject()) return std::nullopt;
    QMap<QString, Snapshot> map;
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        // toObject() gives an empty object for a value of another type, so the type is tested on
        // the value itself.
        if (!it.value().isObject() || !o.value("date").isDouble() || !o.value("sizes").isObject())
            return std::nullopt;
        Snapshot s;
        s.date = o.value("date").toDouble();
        const QJsonObject sizes = o.value("sizes").toObject();
        for (auto sz = sizes.begin(); sz != sizes.end(); ++sz) {
            if (!isInteger(sz.value())) return std::nullopt;
            s.sizes.insert(sz.key(), qint64(sz.value().toDouble()));
        }
        map.insert(it.key(), s);
    }
    return map;
}

QJsonDocument encode(const QMap<QString, Snapshot>& map) {
    QJsonObject root;
    for (auto it = map.begin(); it != map.end(); ++it) {
        QJsonObject sizes;
        for (auto sz = it->sizes.begin(); sz != it->sizes.end(); ++sz)
            sizes.insert(sz.key(), sz.value());
        root.insert(it.key(), QJsonObject{{"date", it->date}, {"sizes", sizes}});
    }
    return QJsonDocument(root);
}

QString joined(const QString& folder, const QString& name) {
    // A folder of "/" already ends in the separator: "/" and "Users" give "/Users", not "//Users".
    return folder.endsWith('/') ? folder + name : folder + "/" + name;
}
} // namespace

ScanGrowth& ScanGrowth::shared() {
    static ScanGrowth* growth = new ScanGrowth(Options{});
    return *growth;
}

ScanGrowth::ScanGrowth(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)),
      m_file(m_options.file.isEmpty() ? AppPaths::dataFile("scan-sizes.json") : m_options.file) {}

void ScanGrowth::update(const FileNode& root, const QString& path) {
    QMap<QString, Snapshot> map;
    const JsonStore::LoadResult loaded = m_file.load();
    if (loaded.ok()) {
        if (auto decoded = decode(loaded.document)) map = *decoded;
        // Written over below otherwise: the other folders' snapshots stay in the kept copy.
        else
            m_file.setAside();
    }

    QMap<QString, qint64> current;
    // Folders are kept at any size, files only above 100 MB, which keeps the stored snapshot
    // small.
    for (const FileNode& child : root.children())
        if (child.isDirectory() || child.size() > kKeptFileBytes) current.insert(child.name(), child.size());

    const auto previous = map.constFind(path);
    QList<Change> changes;
    if (previous != map.constEnd()) {
        m_previousDate = JsonStore::fromReferenceSeconds(previous->date);
        for (auto it = current.begin(); it != current.end(); ++it) {
            // A name the old snapshot lacks counts as 0 there, so a new 300 MB folder shows as
            // +300 MB.
            const qint64 delta = it.value() - previous->sizes.value(it.key(), 0);
            if (std::llabs(delta) >= kChangeBytes) changes.append({it.key(), joined(path, it.key()), delta});
        }
        // Largest growth first, largest shrinkage last: +500, +200, -300. Equal deltas keep the
        // map's name order.
        std::stable_sort(changes.begin(), changes.end(),
                         [](const Change& a, const Change& b) { return a.delta > b.delta; });
    } else {
        // Without this, the date from a scan of another path would remain.
        m_previousDate.reset();
    }
    // Both members are set before either signal, so a slot reading one finds the other already
    // matching.
    m_changes = changes;
    emit previousDateChanged();
    emit changesChanged();

    const QDateTime now = m_options.now ? m_options.now() : QDateTime::currentDateTimeUtc();
    // Must follow the comparison, since it replaces the entry `previous` points to.
    map.insert(path, Snapshot{JsonStore::toReferenceSeconds(now), current});
    m_file.write(encode(map)); // a failed write leaves the older snapshot for the next scan
}
