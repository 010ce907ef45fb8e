#pragma once
// The shared engines as singletons of the QML module "Rurodida": each wrapper names a type that
// lives in Core and hands QML its one shared instance, so Core itself knows nothing of QML.
#include "Core/History/HistoryPointsModel.h"
#include "Core/History/HistoryStore.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Navigation/AppNavigation.h"
#include "Core/Navigation/SidebarModel.h"
#include "Core/Toggles/KeepAwake.h"
#include "Views/SharedForQml.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

class QQmlEngine;

struct MonitorSingleton {
    Q_GADGET
    QML_FOREIGN(SystemMonitor)
    QML_NAMED_ELEMENT(Monitor)
    QML_SINGLETON
public:
    static SystemMonitor* create(QQmlEngine*, QJSEngine*) { return sharedForQml(SystemMonitor::shared()); }
};

struct HistorySingleton {
    Q_GADGET
    QML_FOREIGN(HistoryStore)
    QML_NAMED_ELEMENT(History)
    QML_SINGLETON
public:
    static HistoryStore* create(QQmlEngine*, QJSEngine*) { return sharedForQml(HistoryStore::shared()); }
};

// The minutes as rows, reached as `History.points`.
struct HistoryPointsModelForeign {
    Q_GADGET
    QML_FOREIGN(HistoryPointsModel)
    QML_ANONYMOUS
};

// The monitor's records as QML value types, so screens read their fields by name.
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

struct NavSingleton {
    Q_GADGET
    QML_FOREIGN(AppNavigation)
    QML_NAMED_ELEMENT(Nav)
    QML_SINGLETON
public:
    static AppNavigation* create(QQmlEngine*, QJSEngine*) { return sharedForQml(AppNavigation::shared()); }
};

struct AwakeSingleton {
    Q_GADGET
    QML_FOREIGN(KeepAwake)
    QML_NAMED_ELEMENT(Awake)
    QML_SINGLETON
public:
    static KeepAwake* create(QQmlEngine*, QJSEngine*) { return sharedForQml(KeepAwake::shared()); }
};

// The sidebar's list model, reached as `Shell.sidebar`: declared to the module so that the QML
// tools know its methods and signals.
struct SidebarModelForeign {
    Q_GADGET
    QML_FOREIGN(SidebarModel)
    QML_ANONYMOUS
};
