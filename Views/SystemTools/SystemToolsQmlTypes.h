#pragma once
// The system tools' screen state objects as QML types.
#include "Core/SystemTools/MacInfoPage.h"
#include "Core/SystemTools/PortsPage.h"
#include "Core/SystemTools/StartupItemsPage.h"

#include <QtQml/qqml.h>

struct StartupItemsPageForeign {
    Q_GADGET
    QML_FOREIGN(StartupItemsPage)
    QML_NAMED_ELEMENT(StartupItemsPage)
};

struct PortsPageForeign {
    Q_GADGET
    QML_FOREIGN(PortsPage)
    QML_NAMED_ELEMENT(PortsPage)
};

// The page itself, so the QML tools know the members the screen inherits.
struct MacInfoPageForeign {
    Q_GADGET
    QML_FOREIGN(MacInfoPage)
    QML_ANONYMOUS
};
