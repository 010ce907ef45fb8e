#pragma once
// The CPU & Memory page's words for QML (singleton `PerformanceFacts`). While the page watches,
// `live` holds the processor's and memory's figures of the last sample as texts, each key
// announced only when its text changed.
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlPropertyMap;

class PerformanceFacts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    // total (0–1), totalText, user, system, idle, load, perCore (0–1 each); used, total,
    // pressureText, pressureTone, note, app, wired, compressed, cached, swap, available and the
    // bar's bytes: appBytes, wiredBytes, compressedBytes, cachedBytes, totalBytes.
    Q_PROPERTY(QObject* cpu READ cpu CONSTANT)
    Q_PROPERTY(QObject* memory READ memory CONSTANT)
public:
    explicit PerformanceFacts(QObject* parent = nullptr);
    QString subtitle() const;
    QObject* cpu() const;
    QObject* memory() const;
    // The page counts itself in while it shows: nobody watching, a sample builds nothing.
    Q_INVOKABLE void watch();
    Q_INVOKABLE void unwatch();

private:
    void refresh();
    int m_watchers = 0;
    QQmlPropertyMap* m_cpu = nullptr;
    QQmlPropertyMap* m_memory = nullptr;
};
