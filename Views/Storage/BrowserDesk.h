#pragma once
// What the browser screen asks of the desktop and of the window layer: the breadcrumbs' volume
// name, copying paths, opening files, the row of a path, and putting the pointing hand back
// when the screen leaves.
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "Core/Storage/StorageBrowser.h"

class BrowserDesk : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit BrowserDesk(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString abbrev(const QString& path) const;
    // The volume first (named as the monitor names "/"), then every folder down to the path:
    // {name, path, tip, last, host}: `name` and `tip` are display text, `path` the folder itself;
    // `host` is the browser, which a crumb's delegate cannot name.
    Q_INVOKABLE QVariantList crumbs(const QString& path, StorageBrowser* host = nullptr) const;
    Q_INVOKABLE int rowOf(StorageBrowser* browser, const QString& path) const;
    Q_INVOKABLE void open(const QStringList& paths) const;
    // One path a line, no line feed after the last.
    Q_INVOKABLE void copyPaths(const QStringList& paths) const;
    Q_INVOKABLE void leaveScreen() const;

    static QVariantList crumbsFor(const QString& path, const QString& volumeName);
};
