#pragma once
// The rows of a scan file list (largest or forgotten files): the nodes are held as given and
// each row's texts are made only when the list view asks for that row, since the forgotten
// files have no upper bound.
#include "Core/Storage/AnalysisLists.h"
#include "Core/Storage/FileTree.h"
#include "Core/Storage/StorageScanner.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class FileRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // A list of nodes; or, with `scanner` and `forgotten` or `largest` set, the scan's own list,
    // read again whenever the scan changes (a removal, a restore, a size handed to another name).
    Q_PROPERTY(QVariantList files READ files WRITE setFiles NOTIFY filesChanged)
    Q_PROPERTY(StorageScanner* scanner READ scanner WRITE setScanner NOTIFY filesChanged)
    Q_PROPERTY(bool forgotten READ forgotten WRITE setForgotten NOTIFY filesChanged)
    Q_PROPERTY(bool largest READ largest WRITE setLargest NOTIFY filesChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY filesChanged)
    Q_PROPERTY(int count READ rowCountValue NOTIFY filesChanged)
public:
    enum Role {
        NodeRole = Qt::UserRole + 1,
        NameRole,
        SizeRole,
        DateRole,
        DateTipRole,
        LocationRole,
        PathRole,
        BytesRole
    };
    explicit FileRowsModel(QObject* parent = nullptr);

    QVariantList files() const { return m_input; }
    void setFiles(const QVariantList& files);
    StorageScanner* scanner() const { return m_scanner; }
    void setScanner(StorageScanner* s);
    bool forgotten() const { return m_forgotten; }
    void setForgotten(bool f);
    bool largest() const { return m_largest; }
    void setLargest(bool l);
    // Without the scanner or the list: for the benchmark and tests.
    void setNodes(const QList<FileNode>& nodes);

    QString summary() const;
    int rowCountValue() const { return int(m_nodes.size()); }
    QStringList paths() const;
    Q_INVOKABLE FileNode node(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void filesChanged();

private:
    void reload();
    QVariantList m_input;
    QPointer<StorageScanner> m_scanner;
    bool m_forgotten = false;
    bool m_largest = false;
    QList<FileNode> m_nodes;
    QString m_home;
};

// Every extension of the scan by rank, for the file types' full list.
class TypeRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StorageScanner* scanner READ scanner WRITE setScanner NOTIFY rowsChanged)
    Q_PROPERTY(int count READ rowCountValue NOTIFY rowsChanged)
public:
    enum Role { KeyRole = Qt::UserRole + 1, LabelRole, HelpRole, SymbolRole, ColorRole, CountRole, SizeRole };
    explicit TypeRowsModel(QObject* parent = nullptr);
    StorageScanner* scanner() const { return m_scanner; }
    void setScanner(StorageScanner* s);
    // Without a scanner: the benchmark's statistics.
    void setStats(const ScanStats& stats);
    int rowCountValue() const { return int(m_rows.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void rowsChanged();

private:
    void reload();
    QPointer<StorageScanner> m_scanner;
    QList<AnalysisLists::Ranked> m_rows;
};
