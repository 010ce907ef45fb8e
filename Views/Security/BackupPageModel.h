#pragma once
// The Backup screen's state: the inspector's last answer and the sizes of the folders worth
// protecting, loaded off the main thread; a newer load always wins over an older one.
#include "Core/Security/BackupInspector.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

class BackupPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "loading", "none", "good" or "stale"
    Q_PROPERTY(QString judgement READ judgement NOTIFY statusChanged)
    Q_PROPERTY(bool hasStatus READ hasStatus NOTIFY statusChanged)
    Q_PROPERTY(QString destinationLine READ destinationLine NOTIFY statusChanged)
    Q_PROPERTY(bool autoBackupOff READ autoBackupOff NOTIFY statusChanged)
    // {name, symbol, path, sizeText, fraction} in the folders' order
    Q_PROPERTY(QVariantList folders READ folders NOTIFY foldersChanged)
    // The desktop's backup program is installed (its settings can be opened).
    Q_PROPERTY(bool backupsApp READ backupsApp NOTIFY statusChanged)
    // The shared disk benchmark behind the drives' speed tests.
    Q_PROPERTY(bool benchAvailable READ benchAvailable CONSTANT)
    Q_PROPERTY(bool benchRunning READ benchRunning NOTIFY benchChanged)
    // Changes whenever the benchmark's results do, so the speed lines are read again.
    Q_PROPERTY(int benchRevision READ benchRevision NOTIFY benchChanged)
public:
    struct Sources {
        std::function<BackupStatus()> status;
        std::function<QList<BackupInspector::Folder>()> folders;
        // Bytes below a folder; -1 when it cannot be opened.
        std::function<qint64(const QString&)> size;
        std::function<QStringList()> backupsProgram; // program and arguments; empty: not installed
    };
    explicit BackupPageModel(QObject* parent = nullptr);
    BackupPageModel(Sources sources, QObject* parent = nullptr);

    QString judgement() const;
    bool hasStatus() const { return m_status.has_value(); }
    QString destinationLine() const;
    bool autoBackupOff() const { return m_status && !m_status->autoBackup; }
    QVariantList folders() const;
    bool backupsApp() const { return !m_backupsProgram.isEmpty(); }
    bool benchAvailable() const { return true; }
    bool benchRunning() const;
    int benchRevision() const { return m_benchRevision; }
    // "Speed: read … MB/s · write … MB/s — verdict" of the newest result for that volume path.
    Q_INVOKABLE QString speedLine(const QString& volumePath) const;
    // Starts the benchmark on the volume with 512 MB.
    Q_INVOKABLE void runSpeedTest(const QString& volumePath);

    Q_INVOKABLE void load();
    Q_INVOKABLE void openBackups() const;
    Q_INVOKABLE double recommendedDrive(double used) const { return BackupInspector::recommendedDrive(used); }
    Q_INVOKABLE bool bigEnough(double total, double recommended) const {
        return BackupInspector::bigEnough(total, recommended);
    }
    // The size text of a folder: "…" before it is measured, "needs access" when it can't be opened.
    static QString sizeText(std::optional<qint64> size);

signals:
    void statusChanged();
    void foldersChanged();
    void benchChanged();

private:
    Sources m_sources;
    int m_benchRevision = 0;
    std::optional<BackupStatus> m_status;
    QList<BackupInspector::Folder> m_folders;
    QHash<QString, qint64> m_sizes;
    QStringList m_backupsProgram;
    quint64 m_generation = 0;
};
