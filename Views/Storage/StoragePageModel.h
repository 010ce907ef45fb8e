#pragma once
// The storage screen's rules and platform calls for QML (singleton `StoragePage`): the views
// only draw what these return.
#include "Core/Storage/ScanGrowth.h"
#include "Core/Storage/StorageScanner.h"

#include <QJSValue>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class StoragePageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Every mode as {raw, symbol, tooltip, current}, in chip order.
    Q_INVOKABLE QVariantList modes(const QString& current = {}) const;
    // "idle", "scanning", "done" or "cancelled".
    Q_INVOKABLE QString stateName(int state) const;
    Q_INVOKABLE QString initialMode() const;
    Q_INVOKABLE bool isMode(const QString& raw) const;
    // "browser", "modeView", "scanning" or "start".
    Q_INVOKABLE QString content(const QString& mode, int state, bool browserActive) const;
    Q_INVOKABLE bool showsScanAgain(int state) const;
    // The state and root are passed so that a binding follows them.
    Q_INVOKABLE QString subtitle(StorageScanner* scanner, int state, const QVariant& root) const;
    Q_INVOKABLE QString defaultSubtitle() const;
    // {title, symbol, path, prominent, chooser, divider}
    Q_INVOKABLE QVariantList startTargets() const;
    Q_INVOKABLE QVariantList menuTargets() const;
    // {title, node, isFocus}
    Q_INVOKABLE QVariantList crumbs(const QVariant& focus) const;
    Q_INVOKABLE QString info(const QVariant& hovered, const QVariant& focus, const QString& hint) const;
    // Whether a value is a node of a tree (a chart's hovered value may be empty or unset).
    Q_INVOKABLE bool isNode(const QVariant& v) const;
    Q_INVOKABLE QString hint(const QString& mode) const;
    Q_INVOKABLE bool isHierarchy(const QString& mode) const;
    // The startup volume's free-space label: {visible, text, icon, warn}.
    Q_INVOKABLE QVariantMap freeSpace(const QVariant& rootVolume) const;
    // The growth link's and popover's texts for a growth record, and the first twelve rows
    // as {name, change, grew}.
    // The date is passed so that a binding follows the record.
    Q_INVOKABLE bool hasGrowth(ScanGrowth* growth, const QDateTime& previousDate) const;
    Q_INVOKABLE QString growthLink(ScanGrowth* growth) const;
    Q_INVOKABLE QString growthHeader(ScanGrowth* growth) const;
    Q_INVOKABLE QVariantList growthRows(ScanGrowth* growth) const;
    // The places of the space-hogs view as {title, detail, path, size, safeToClean}.
    Q_INVOKABLE QVariantList hogs() const;
    // A view of the storage module by file ("Storage/SunburstView"), empty while not built in.
    Q_INVOKABLE QUrl viewUrl(const QString& file) const;
    Q_INVOKABLE bool hasUrl(const QUrl& url) const { return !url.isEmpty(); }
    // A property of a loaded view that its type may not declare; undefined then.
    Q_INVOKABLE QVariant read(QObject* item, const QString& name) const;

    // Asks for a folder to scan; `done` later gets an array of it, empty when cancelled.
    Q_INVOKABLE void chooseFolder(const QJSValue& done);
    Q_INVOKABLE bool exists(const QString& path) const;
    Q_INVOKABLE void reveal(const QString& path) const;
    Q_INVOKABLE void scan(StorageScanner* scanner, const QString& path) const;
};
