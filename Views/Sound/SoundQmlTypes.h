/*
 * Registers the shared sound engines as QML singletons and their records as QML value types, using
 * foreign declarations so that the QML macros stand here and not in the engine classes.
 */
#pragma once
// The sound engines as the singletons `AudioDevices` and `AppVolumes`, and their records as
// value types.
#include "Core/Sound/AppVolumes.h"
#include "Core/Sound/AudioDevices.h"
#include "Views/SharedForQml.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

struct AudioDevicesSingleton {
    Q_GADGET
    QML_FOREIGN(AudioDevices)
    QML_NAMED_ELEMENT(AudioDevices)
    QML_SINGLETON
public:
    // The QML engine calls create() instead of constructing an object, and sharedForQml() keeps
    // the ownership in C++.
    static AudioDevices* create(QQmlEngine*, QJSEngine*) { return sharedForQml(AudioDevices::shared()); }
};

struct AppVolumesSingleton {
    Q_GADGET
    QML_FOREIGN(AppVolumes)
    QML_NAMED_ELEMENT(AppVolumes)
    QML_SINGLETON
public:
    static AppVolumes* create(QQmlEngine*, QJSEngine*) { return sharedForQml(AppVolumes::shared()); }
};

struct AudioDeviceForeign {
    Q_GADGET
    QML_FOREIGN(AudioDevice)
    QML_VALUE_TYPE(audioDevice)
};

struct AudioAppForeign {
    Q_GADGET
    QML_FOREIGN(AudioApp)
    QML_VALUE_TYPE(audioApp)
};
