#pragma once
// The navigation state as the QML singleton `AppNavigation`, its one shared instance, and the sidebar's
// list model, reached as `AppShell.sidebar`: declared to the module so that the QML tools know its
// methods and signals.
#include "Core/Navigation/AppNavigation.h"
#include "Core/Navigation/SidebarModel.h"
#include "Views/SharedForQml.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

class QQmlEngine;

struct NavSingleton {
    Q_GADGET
    QML_FOREIGN(AppNavigation)
    QML_NAMED_ELEMENT(AppNavigation)
    QML_SINGLETON
public:
    static AppNavigation* create(QQmlEngine*, QJSEngine*) { return sharedForQml(AppNavigation::shared()); }
};

struct SidebarModelForeign {
    Q_GADGET
    QML_FOREIGN(SidebarModel)
    QML_ANONYMOUS
};
