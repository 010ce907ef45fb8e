#pragma once
// File names for QML as the singleton `FileNames`: every row, tip and dialog shows a name through
// `display`, and asks for a file's icon by its path's bytes, so a name that is not UTF-8 still
// shows and still has its icon.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class FileNames : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString display(const QString& name) const;
    Q_INVOKABLE QString displayLast(const QString& path) const;
    // A whole path, each component as `display` shows that name.
    Q_INVOKABLE QString displayPath(const QString& path) const;
    // image://appicon/ followed by the path's bytes, percent-encoded.
    Q_INVOKABLE QString iconSource(const QString& path) const;
    // image://file/ (the picture itself) the same way.
    Q_INVOKABLE QString imageSource(const QString& path) const;
};
