#pragma once
// The CPU & Memory page's words for QML (singleton `PerformanceFacts`).
#include <QObject>
#include <QtQml/qqmlregistration.h>

class PerformanceFacts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
public:
    using QObject::QObject;
    QString subtitle() const;
    Q_INVOKABLE QString pressureText(bool known, int pressure) const;
    Q_INVOKABLE QString pressureTone(bool known, int pressure) const;
    Q_INVOKABLE QString memoryNote(bool measured, bool known, int pressure) const;
    Q_INVOKABLE QString loadText(const QList<double>& load) const;
};
