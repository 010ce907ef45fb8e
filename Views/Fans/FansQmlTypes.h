#pragma once
// Fan control as the QML singleton `FanControl`: the shared engine itself, so its published
// settings and helper state bind directly.
#include "Core/Fans/FanControl.h"
#include "Core/Monitor/SensorReader.h"
#include "Views/SharedForQml.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

struct FanControlSingleton {
    Q_GADGET
    QML_FOREIGN(FanControl)
    QML_NAMED_ELEMENT(FanControl)
    QML_SINGLETON
public:
    static FanControl* create(QQmlEngine*, QJSEngine*) { return sharedForQml(FanControl::shared()); }
};

// The monitor's sensor snapshot as the pages read it.
struct SensorSnapshotForeign {
    Q_GADGET
    QML_FOREIGN(SensorSnapshot)
    QML_VALUE_TYPE(sensorSnapshot)
};
