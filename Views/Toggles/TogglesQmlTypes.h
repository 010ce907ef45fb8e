#pragma once
// The Keep Awake, Quick Toggles, Troubleshooter and Share Card screens' state objects as QML
// types, and the keep-awake engine as the singleton `KeepAwake`, its one shared instance.
#include "Core/Toggles/KeepAwake.h"
#include "Core/Toggles/KeepAwakePage.h"
#include "Core/Toggles/QuickTogglesPage.h"
#include "Core/Toggles/ShareCardPage.h"
#include "Core/Toggles/TroubleshooterPage.h"
#include "Views/SharedForQml.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

class QQmlEngine;

struct AwakeSingleton {
    Q_GADGET
    QML_FOREIGN(KeepAwake)
    QML_NAMED_ELEMENT(KeepAwake)
    QML_SINGLETON
public:
    static KeepAwake* create(QQmlEngine*, QJSEngine*) { return sharedForQml(KeepAwake::shared()); }
};

struct KeepAwakePageForeign {
    Q_GADGET
    QML_FOREIGN(KeepAwakePage)
    QML_NAMED_ELEMENT(KeepAwakePage)
};

struct QuickTogglesPageForeign {
    Q_GADGET
    QML_FOREIGN(QuickTogglesPage)
    QML_NAMED_ELEMENT(QuickTogglesPage)
};

struct TroubleshooterPageForeign {
    Q_GADGET
    QML_FOREIGN(TroubleshooterPage)
    QML_NAMED_ELEMENT(TroubleshooterPage)
};

struct ShareCardPageForeign {
    Q_GADGET
    QML_FOREIGN(ShareCardPage)
    QML_NAMED_ELEMENT(ShareCardPage)
};
