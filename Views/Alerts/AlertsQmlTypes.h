#pragma once
// The alert engine as the QML singleton `AlertEngine`, its one shared instance.
#include "Core/Alerts/AlertEngine.h"
#include "Views/SharedForQml.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

class QQmlEngine;

struct AlertsSingleton {
    Q_GADGET
    QML_FOREIGN(AlertEngine)
    QML_NAMED_ELEMENT(AlertEngine)
    QML_SINGLETON
public:
    static AlertEngine* create(QQmlEngine*, QJSEngine*) { return sharedForQml(AlertEngine::shared()); }
};
