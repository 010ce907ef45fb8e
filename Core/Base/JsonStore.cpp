/*
 * Loads and saves JSON files so that a file that could not be read is not overwritten by defaults.
 * A load ends in a state: bad content is moved aside under a new name, which frees the path, while
 * a file that can be neither read nor moved is reported as unreadable. File binds these functions
 * to one path and size cap and remembers that last state, after which its writes are refused. The
 * guard holds only once load or setAside has run, so load before writing.
 */
#include "Core/Base/JsonStore.h"

#include "Platform/Kernel/ContentFile.h"
#include "Platform/Kernel/PathBytes.h"
#include "Platform/Kernel/PrivateFolder.h"
#include "Platform/Kernel/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

namespace JsonStore {
namespace {
// One line per file and run: a store that is loaded again says nothing new.
void sayOnce(const QString& path, const QString& why) {
    static QMutex lock;
    static QSet<QString> said;
    QMutexLocker l(&lock);
    if (said.contains(path)) return;
    said.insert(path);
    const QString line =
        QString("rurodida: %1 cannot be read (%2); it is left as it is and the defaults are used\n")
            .arg(path, why);
    std::fputs(line.toLocal8Bit().constData(), stderr);
}

// lstat looks at the name itself, so a symbolic link whose target is gone still counts as present.
bool presentWithoutFollowing(const QString& path) {
    struct stat st {};
    return ::lstat(Platform::PathBytes::toBytes(path).constData(), &st) == 0;
}
} // namespace

LoadResult load(const QString& path, qint64 maxBytes) {
    LoadResult r;
    const Platform::FileRead read = Platform::readRegularFile(path, maxBytes);
    switch (read.status) {
    case Platform::FileRead::missing:
        return r;
    case Platform::FileRead::unreadable:
        sayOnce(path, read.error);
        r.state = LoadState::Unreadable;
        return r;
    case Platform::FileRead::tooLarge:
        // Corrupt tells the caller that the path is free again. If the move failed, the file is
        // still there, and Unreadable makes File refuse to write over it.
        r.state = setAside(path).isEmpty() ? LoadState::Unreadable : LoadState::Corrupt;
        return r;
    case Platform::FileRead::read:
        break;
    }
    QJsonParseError err{};
    QJsonDocument doc = QJsonDocument::fromJson(read.bytes, &err);
    // An empty file fails to parse too and is set aside like any other bad content.
    if (err.error != QJsonParseError::NoError || doc.isNull()) {
        r.state = setAside(path).isEmpty() ? LoadState::Unreadable : LoadState::Corrupt;
        return r;
    }
    r.state = LoadState::Loaded;
    r.document = doc;
    return r;
}

QString setAside(const QString& path) {
    if (!presentWithoutFollowing(path)) return {};
    // Never overwrite an earlier corrupt copy: the first bad file may hold the most history.
    QString target = path + ".corrupt";
    // The copies are named ".corrupt", then ".corrupt.2", ".corrupt.3" and so on.
    for (int n = 2; presentWithoutFollowing(target); ++n)
        target = path + ".corrupt." + QString::number(n);
    // The rename itself must refuse an existing target, since another process may create that name
    // after the check above.
    return Platform::renameNoReplace(Platform::PathBytes::toStd(path), Platform::PathBytes::toStd(target)) ==
                   0
               ? target
               : QString();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    Platform::makeFolders(QFileInfo(path).absolutePath());
    // The stores are the user's alone, whatever the umask.
    return Platform::replaceFile(path, bytes, nullptr, mode_t(Platform::kPrivateFileMode));
}

bool write(const QString& path, const QJsonDocument& doc, bool pretty) {
    return writeBytes(path, doc.toJson(pretty ? QJsonDocument::Indented : QJsonDocument::Compact));
}

File::File(QString path, qint64 maxBytes) : m_path(std::move(path)), m_maxBytes(maxBytes) {}

LoadResult File::load() {
    LoadResult r = JsonStore::load(m_path, m_maxBytes);
    // Set anew by each load, so a later load that succeeds allows writing again.
    m_keep = r.state == LoadState::Unreadable;
    return r;
}

void File::setAside() {
    // An empty result also comes when there was no file to move; only a file still in place needs
    // keeping.
    if (JsonStore::setAside(m_path).isEmpty() && presentWithoutFollowing(m_path)) m_keep = true;
}

bool File::write(const QJsonDocument& doc, bool pretty, int mode) const {
    if (m_keep) return false;
    const QByteArray bytes = doc.toJson(pretty ? QJsonDocument::Indented : QJsonDocument::Compact);
    // The next start would set a file over the cap aside unread, and every value in it with it.
    if (bytes.size() > m_maxBytes) return false;
    // A negative mode selects the private default; any other value is used as the file's
    // permissions.
    if (mode < 0) return writeBytes(m_path, bytes);
    Platform::makeFolders(QFileInfo(m_path).absolutePath());
    return Platform::replaceFile(m_path, bytes, nullptr, mode_t(mode));
}

double toReferenceSeconds(const QDateTime& t) {
    return double(t.toMSecsSinceEpoch()) / 1000.0 - double(kReferenceEpochOffset);
}

QDateTime fromReferenceSeconds(double seconds) {
    // Rounding NaN or infinity to an integer has no defined result, so such input becomes the
    // reference epoch itself.
    if (!std::isfinite(seconds)) seconds = 0;
    return QDateTime::fromMSecsSinceEpoch(
        qint64(std::llround((seconds + double(kReferenceEpochOffset)) * 1000.0)), Qt::UTC);
}

} // namespace JsonStore
