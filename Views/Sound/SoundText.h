#pragma once
// The sound screen's formatted texts, as the singleton `SoundText`.
#include <QObject>
#include <QtQml/qqml.h>

class SoundText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // "48 kHz", "44.1 kHz"; "—" for a rate that could not be read.
    Q_INVOKABLE static QString rate(double hertz);
};
