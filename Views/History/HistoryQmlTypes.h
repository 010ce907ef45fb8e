#pragma once
// The history store as the QML singleton `History`, its one shared instance, and its minutes as
// the anonymous list model reached as `History.points`.
#include "Core/History/HistoryPointsModel.h"
#include "Core/History/HistoryStore.h"
#include "Views/SharedForQml.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

class QQmlEngine;

struct HistorySingleton {
    Q_GADGET
    QML_FOREIGN(HistoryStore)
    QML_NAMED_ELEMENT(History)
    QML_SINGLETON
public:
    static HistoryStore* create(QQmlEngine*, QJSEngine*) { return sharedForQml(HistoryStore::shared()); }
};

struct HistoryPointsModelForeign {
    Q_GADGET
    QML_FOREIGN(HistoryPointsModel)
    QML_ANONYMOUS
};
