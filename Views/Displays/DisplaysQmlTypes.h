#pragma once
// The display engine as the QML singleton `DisplayController`, its one shared instance.
#include "Core/Displays/DisplayController.h"
#include "Views/SharedForQml.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

struct DisplaysSingleton {
    Q_GADGET
    QML_FOREIGN(DisplayController)
    QML_NAMED_ELEMENT(DisplayController)
    QML_SINGLETON
public:
    static DisplayController* create(QQmlEngine*, QJSEngine*) {
        return sharedForQml(DisplayController::shared());
    }
};

// The engine's records as QML value types, so the screen reads their fields by name.
struct DisplayInfoForeign {
    Q_GADGET
    QML_FOREIGN(DisplayInfo)
    QML_VALUE_TYPE(displayInfo)
};

struct DisplayModeForeign {
    Q_GADGET
    QML_FOREIGN(DisplayMode)
    QML_VALUE_TYPE(displayMode)
};
