#include "Core/Base/JsonStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

namespace JsonStore {

LoadResult load(const QString& path) {
    LoadResult r;
    QFile f(path);
    if (!f.exists()) return r;
    if (!f.open(QIODevice::ReadOnly)) {
        // Unreadable (permissions, a folder in its place): treat as empty but do not touch it.
        return r;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    QJsonParseError err{};
    QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || doc.isNull()) {
        setAside(path);
        r.state = LoadState::Corrupt;
        return r;
    }
    r.state = LoadState::Loaded;
    r.document = doc;
    return r;
}

QString setAside(const QString& path) {
    if (!QFileInfo::exists(path)) return {};
    // Never overwrite an earlier corrupt copy: the first bad file may hold the most history.
    QString target = path + ".corrupt";
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + ".corrupt." + QString::number(n);
    return QFile::rename(path, target) ? target : QString();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool write(const QString& path, const QJsonDocument& doc, bool pretty) {
    return writeBytes(path, doc.toJson(pretty ? QJsonDocument::Indented : QJsonDocument::Compact));
}

double toReferenceSeconds(const QDateTime& t) {
    return double(t.toMSecsSinceEpoch()) / 1000.0 - double(kReferenceEpochOffset);
}

QDateTime fromReferenceSeconds(double seconds) {
    if (!std::isfinite(seconds)) seconds = 0;
    return QDateTime::fromMSecsSinceEpoch(
        qint64(std::llround((seconds + double(kReferenceEpochOffset)) * 1000.0)), Qt::UTC);
}

} // namespace JsonStore
