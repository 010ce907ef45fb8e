#pragma once
// The one way the screens ask for files and folders (singleton `FileChooser`): the desktop's
// file chooser portal where one runs, else a chooser sheet drawn inside the main window. The
// answer comes later by callback, so the window keeps drawing while the person chooses.
#include "Platform/Desktop/FileChooserPortal.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <utility>

class QJSEngine;
class QQmlEngine;

// Carries a chooser sheet's answer to the callback; dies with the sheet.
class FileChooserReply : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    std::function<void(const QVariant&)> take;
public slots:
    void answer(const QVariant& paths) {
        if (take) std::exchange(take, nullptr)(paths);
    }
};

class FileChooser : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static FileChooser* create(QQmlEngine*, QJSEngine*);
    static FileChooser& shared();

    // Called on the main thread with the chosen paths, none when cancelled. Not called once
    // `context` is gone.
    using Done = std::function<void(const QStringList& paths)>;
    void choose(const FileRequest& request, QObject* context, Done done);
    // The same for a QML function, called with an array of the paths.
    void choose(const FileRequest& request, QObject* context, const QJSValue& done);

    // Whether the portal is asked first; tests and machines without one use the sheet.
    void setPortalAllowed(bool allowed) { m_portalAllowed = allowed; }

    // For the chooser sheet: the folder's entries, folders first, hidden ones left out, as
    // {name: display text, path, folder}; files only where they match a pattern.
    Q_INVOKABLE QVariantList entries(const QString& folder, bool foldersOnly,
                                     const QStringList& patterns) const;
    Q_INVOKABLE QString parentOf(const QString& path) const;
    Q_INVOKABLE QString join(const QString& folder, const QString& name) const;
    Q_INVOKABLE QString displayPath(const QString& path) const;
    Q_INVOKABLE bool isFolder(const QString& path) const;
    Q_INVOKABLE bool exists(const QString& path) const;

private:
    explicit FileChooser(QObject* parent = nullptr);
    void showSheet(const FileRequest& request, const QPointer<QObject>& context, const Done& done);

    FileChooserPortal m_portal;
    QPointer<QJSEngine> m_engine;
    bool m_portalAllowed = true;
};
