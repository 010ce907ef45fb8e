/*
 * Gathers the backup status, the backup program and the folder sizes on a pool thread and turns
 * them into texts and rows for the screen. load() hands copies of the source callbacks and the
 * folder list to its job; the answers come back to the main thread, where the members are written
 * and the signals sent. A generation number drops the answers of superseded loads. Speed tests go
 * through the shared DiskBenchmark, whose signals are passed on as benchChanged.
 */
#include "BackupPageModel.h"
#include "Platform/Kernel/ChildEnvironment.h"

#include "Core/Base/FileName.h"
#include "Core/Base/Fmt.h"
#include "Core/Base/SerialQueue.h"
#include "Core/Storage/SpaceHogs.h"
#include "Core/StressTest/DiskBenchmark.h"
#include "Platform/Desktop/DesktopEntries.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QThreadPool>
#include <dirent.h>

namespace {
qint64 folderSize(const QString& path) {
    if (!SpaceHogs::exists(path)) return 0; // nothing there to lose
    // Opening the folder is only a probe: it tells a folder that can't be opened, reported as -1,
    // from one that is merely empty.
    DIR* dir = ::opendir(FileName::toBytes(path).constData());
    if (!dir) return -1;
    ::closedir(dir);
    return SpaceHogs::size(path);
}

QStringList dejaDupProgram() {
    // An entry without a program is passed over, so an empty list means there is nothing to start.
    for (const Platform::DesktopEntry& e : Platform::desktopEntries())
        if (e.id == QLatin1String("org.gnome.DejaDup") && !e.program.isEmpty())
            return QStringList{e.program} + e.fixedArgs;
    return {};
}
} // namespace

BackupPageModel::BackupPageModel(QObject* parent)
    : BackupPageModel(
          {[] { return BackupInspector::status(); }, &BackupInspector::folders, &folderSize, &dejaDupProgram},
          parent) {}

// m_folders is filled from m_sources, not from the moved-from parameter, which relies on m_sources
// being declared first in the class. The list is fetched once; each load() reuses it.
BackupPageModel::BackupPageModel(Sources sources, QObject* parent)
    : QObject(parent), m_sources(std::move(sources)), m_folders(m_sources.folders()) {
    DiskBenchmark& bench = DiskBenchmark::shared();
    for (auto signal : {&DiskBenchmark::runningChanged, &DiskBenchmark::resultsChanged})
        connect(&bench, signal, this, [this] {
            ++m_benchRevision;
            emit benchChanged();
        });
}

bool BackupPageModel::benchRunning() const {
    return DiskBenchmark::shared().running();
}

QString BackupPageModel::judgement() const {
    switch (BackupInspector::judge(m_status, QDateTime::currentDateTime())) {
    case BackupInspector::Judgement::loading:
        return QStringLiteral("loading");
    case BackupInspector::Judgement::none:
        return QStringLiteral("none");
    case BackupInspector::Judgement::good:
        return QStringLiteral("good");
    case BackupInspector::Judgement::stale:
        return QStringLiteral("stale");
    }
    return {};
}

QString BackupPageModel::destinationLine() const {
    return m_status ? BackupInspector::destinationLine(*m_status, QDateTime::currentDateTime()) : QString();
}

QString BackupPageModel::sizeText(std::optional<qint64> size) {
    if (!size) return QStringLiteral("\u2026");
    if (*size < 0) return QStringLiteral("needs access");
    return Fmt::bytes(double(*size), 1);
}

QVariantList BackupPageModel::folders() const {
    qint64 largest = 1;
    for (qint64 s : m_sizes)
        largest = std::max(largest, s);
    QVariantList out;
    for (const BackupInspector::Folder& f : m_folders) {
        const auto it = m_sizes.constFind(f.path);
        // No entry means not measured yet, which differs from a stored -1. Sizes of 200 and 50
        // bytes give fractions 1.0 and 0.25; unmeasured, empty and unreadable folders get 0.0.
        const std::optional<qint64> size =
            it == m_sizes.constEnd() ? std::nullopt : std::optional<qint64>(*it);
        out.append(QVariantMap{{"name", f.name},
                               {"symbol", f.symbol},
                               {"path", f.path},
                               {"sizeText", sizeText(size)},
                               {"fraction", size && *size > 0 ? double(*size) / double(largest) : 0.0}});
    }
    return out;
}

void BackupPageModel::load() {
    const quint64 generation = ++m_generation;
    QPointer<BackupPageModel> self(this);
    // The guarded pointer is tested first, so the generation isn't read from a destroyed model. It
    // is called only inside the onMain callbacks.
    auto current = [self, generation] { return self && generation == self->m_generation; };
    QThreadPool::globalInstance()->start([self, current, sources = m_sources, folders = m_folders] {
        BackupStatus status = sources.status();
        QStringList program = sources.backupsProgram();
        SerialQueue::onMain([self, current, status, program] {
            if (!current()) return;
            self->m_status = status;
            self->m_backupsProgram = program;
            emit self->statusChanged();
        });
        for (const BackupInspector::Folder& f : folders) {
            const qint64 size = sources.size(f.path);
            SerialQueue::onMain([self, current, path = f.path, size] {
                if (!current()) return;
                // Sizes from an earlier load stay until they are overwritten here, so a reload
                // doesn't throw the rows back to the ellipsis.
                self->m_sizes.insert(path, size);
                emit self->foldersChanged();
            });
        }
    });
}

void BackupPageModel::openBackups() const {
    if (!m_backupsProgram.isEmpty())
        Platform::ChildEnvironment::startDetached(m_backupsProgram.first(), m_backupsProgram.mid(1));
}

QString BackupPageModel::speedLine(const QString& volumePath) const {
    for (const DiskBenchmark::Result& r : DiskBenchmark::shared().results()) {
        // The first result for the volume decides. The casts below cut off the fraction, so 512.9
        // is shown as 512.
        if (r.volume != volumePath) continue;
        return "Speed: read " + QString::number(qint64(r.readMBps)) + " MB/s · write " +
               QString::number(qint64(r.writeMBps)) + " MB/s — " + DiskBenchmark::verdict(r).label;
    }
    return {};
}

void BackupPageModel::runSpeedTest(const QString& volumePath) {
    DiskBenchmark::shared().run(volumePath, qint64(512));
}
