#pragma once
// The Wi-Fi page's state object as a QML type, and the shared speed-test and password-reveal
// engines as the singletons `SpeedTest` and `PasswordReveal`.
#include "Core/WiFi/SpeedTest.h"
#include "Core/WiFi/WiFiPage.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

struct WiFiPageForeign {
    Q_GADGET
    QML_FOREIGN(WiFiPage)
    QML_NAMED_ELEMENT(WiFiPage)
};

struct SpeedTestSingleton {
    Q_GADGET
    QML_FOREIGN(SpeedTest)
    QML_NAMED_ELEMENT(SpeedTest)
    QML_SINGLETON
public:
    static SpeedTest* create(QQmlEngine*, QJSEngine*) {
        QJSEngine::setObjectOwnership(&SpeedTest::shared(), QJSEngine::CppOwnership);
        return &SpeedTest::shared();
    }
};
