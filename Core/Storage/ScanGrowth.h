#pragma once
// The sizes of each scanned folder's top-level items at its last scan, kept in scan-sizes.json,
// and what grew or shrank by a large amount since then.
#include "Core/Base/JsonStore.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>

class FileNode;

class ScanGrowth : public QObject {
    Q_OBJECT
    Q_PROPERTY(QDateTime previousDate READ previousDateValue NOTIFY previousDateChanged)
public:
    struct Change {
        QString name;
        QString path;
        qint64 delta = 0;
        bool operator==(const Change&) const = default;
    };
    struct Options {
        QString file; // the data folder's scan-sizes.json when empty
        std::function<QDateTime()> now;
    };

    static ScanGrowth& shared();
    explicit ScanGrowth(Options options, QObject* parent = nullptr);

    // After a scan that finished; main thread.
    void update(const FileNode& root, const QString& path);

    std::optional<QDateTime> previousDate() const { return m_previousDate; }
    QDateTime previousDateValue() const { return m_previousDate.value_or(QDateTime()); }
    const QList<Change>& changes() const { return m_changes; }
    QString file() const { return m_file.path(); }

    static constexpr qint64 kKeptFileBytes = 100000000;
    static constexpr qint64 kChangeBytes = 200000000;

signals:
    void previousDateChanged();
    void changesChanged();

private:
    Options m_options;
    JsonStore::File m_file;
    std::optional<QDateTime> m_previousDate;
    QList<Change> m_changes;
};
