#pragma once
// The processes' screen state objects as QML types.
#include "Core/Processes/KeyedListModel.h"
#include "Core/Processes/ProcessesPage.h"

#include <QtQml/qqml.h>

// The page itself, so the QML tools know the members the screen inherits.
struct ProcessesPageForeign {
    Q_GADGET
    QML_FOREIGN(ProcessesPage)
    QML_ANONYMOUS
};

// The list models the page serves, declared so that the QML tools know their members.
struct KeyedListModelForeign {
    Q_GADGET
    QML_FOREIGN(KeyedListModel)
    QML_ANONYMOUS
};
