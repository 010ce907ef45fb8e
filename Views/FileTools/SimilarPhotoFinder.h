#pragma once
// The Similar Photos screen's own finder: hashes every photo under the photos folder on a thread
// pool and groups the near-identical ones; the screen makes one and discards it on leaving, and
// destroying it stops a scan under way.
#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QThreadPool;

class SimilarPhotoFinder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(bool scanned READ scanned NOTIFY scanningChanged)
    Q_PROPERTY(int done READ done NOTIFY progressChanged)
    Q_PROPERTY(int total READ total NOTIFY progressChanged)
    // Each group a list of photos: {path, name, width, height, size, date}.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY groupsChanged)
public:
    struct Photo {
        QString path;
        int width = 0;
        int height = 0;
        qint64 size = 0;
        qint64 modified = 0; // ms since the epoch
        quint64 hash = 0;
    };

    explicit SimilarPhotoFinder(QObject* parent = nullptr);
    ~SimilarPhotoFinder() override;

    // The photos folder: the setting photosFolder, else the Pictures folder.
    QString folder() const;
    void setFolder(const QString& path); // stored as an absolute path
    bool scanning() const { return m_scanning; }
    bool scanned() const { return m_scanned; }
    int done() const { return m_done; }
    int total() const { return m_total; }
    QVariantList groups() const;

    Q_INVOKABLE void scan();
    Q_INVOKABLE void chooseFolder();
    // Through the application's confirm-and-trash; once answered, moved photos leave their
    // groups.
    Q_INVOKABLE void trash(const QStringList& paths);

    // Decodes and hashes one file; nothing when it is no image QImageReader reads whole.
    static std::optional<Photo> read(const QString& path);

signals:
    void folderChanged();
    void scanningChanged();
    void progressChanged();
    void groupsChanged();

private:
    void found(int generation, int total);
    void hashed(int generation, std::optional<Photo> photo);

    QThreadPool* m_pool;
    std::shared_ptr<std::atomic<bool>> m_stop;
    int m_generation = 0;
    bool m_scanning = false;
    bool m_scanned = false;
    int m_done = 0;
    int m_total = 0;
    std::vector<Photo> m_photos;
    QList<QList<Photo>> m_groups;
};
