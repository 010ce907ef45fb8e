#pragma once
// The Wi-Fi page's state object as a QML type.
#include "Core/WiFi/WiFiPage.h"

#include <QtQml/qqml.h>

struct WiFiPageForeign {
    Q_GADGET
    QML_FOREIGN(WiFiPage)
    QML_NAMED_ELEMENT(WiFiPage)
};
