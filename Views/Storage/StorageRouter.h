#pragma once
// The roads into the in-app browser for QML (singleton `StorageRouter`), and the folder bars'
// rows the list draws.
#include "Core/Storage/FileTree.h"
#include "Core/Storage/StorageBrowser.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class StorageRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // An empty root counts as none.
    Q_INVOKABLE void open(const FileNode& node, StorageBrowser* browser, const QUrl& root = {}) const;
    Q_INVOKABLE void search(const StorageFilterSpec& spec, const QUrl& root, StorageBrowser* browser) const;
    // A search filter by case name ("ext", "category", "age", "accessed", "size", "month",
    // "forgotten") and payload: the extension, the category's title, the bucket index, or the
    // month as a date.
    Q_INVOKABLE StorageFilterSpec filter(const QString& kind, const QVariant& payload = {}) const;
    // {node, index, share, fraction, symbol, isFolder, host}, at most 300; `host` is the list's
    // view, which a row's delegate cannot name.
    Q_INVOKABLE QVariantList folderBars(const FileNode& shown, QObject* host = nullptr) const;
    Q_INVOKABLE double barWidth(double areaWidth, double fraction) const;
    // The size as the charts write it; whether the node is below the scan's root.
    Q_INVOKABLE QString sizeText(const FileNode& node) const;
    Q_INVOKABLE bool hasParent(const FileNode& node) const { return node.parent().isValid(); }
    // How long a single click waits to tell itself from the first of a double click.
    Q_INVOKABLE int doubleClickInterval() const;
};
