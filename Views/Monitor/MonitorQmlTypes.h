#pragma once
// The monitoring engine as the QML singleton `SystemMonitor`, its one shared instance, and its records
// as value types, so screens read their fields by name. Core itself knows nothing of QML.
#include "Core/Monitor/SystemMonitor.h"
#include "Views/SharedForQml.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

class QQmlEngine;

struct MonitorSingleton {
    Q_GADGET
    QML_FOREIGN(SystemMonitor)
    QML_NAMED_ELEMENT(SystemMonitor)
    QML_SINGLETON
public:
    static SystemMonitor* create(QQmlEngine*, QJSEngine*) { return sharedForQml(SystemMonitor::shared()); }
};

struct CPUSampleForeign {
    Q_GADGET
    QML_FOREIGN(CPUSample)
    QML_VALUE_TYPE(cpuSample)
};

struct MemorySampleForeign {
    Q_GADGET
    QML_FOREIGN(MemorySample)
    QML_VALUE_TYPE(memorySample)
};
