#pragma once
// The Wi-Fi page's state object as a QML type, the shared speed-test engine as the singleton
// `SpeedTest`, and the password reveal the page hands its sheet.
#include "Core/WiFi/PasswordReveal.h"
#include "Core/WiFi/SpeedTest.h"
#include "Core/WiFi/WiFiPage.h"
#include "Views/SharedForQml.h"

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
    static SpeedTest* create(QQmlEngine*, QJSEngine*) { return sharedForQml(SpeedTest::shared()); }
};

struct PasswordRevealForeign {
    Q_GADGET
    QML_FOREIGN(PasswordReveal)
    QML_NAMED_ELEMENT(PasswordReveal)
    QML_UNCREATABLE("the Wi-Fi page hands out its password reveal")
};
