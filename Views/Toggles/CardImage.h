#pragma once
// Puts a grabbed picture of the share card on the clipboard, or saves it as PNG.
#include <QJSValue>
#include <QObject>
#include <QVariant>
#include <QtQml/qqml.h>

class CardImage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // `image` is an ItemGrabResult's image.
    Q_INVOKABLE bool copy(const QVariant& image) const;
    Q_INVOKABLE bool save(const QVariant& image, const QString& path) const;
    // Asks where to save; `done` later gets the path, ending in ".png", nothing when cancelled.
    Q_INVOKABLE void askSavePath(const QJSValue& done);
    // Shows a saved picture in the file manager, or says why nothing could.
    Q_INVOKABLE void reveal(const QString& path) const;
};
