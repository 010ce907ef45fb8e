#pragma once
// The disk benchmark and the stress test as the QML singletons `DiskBenchmark` and `StressTestEngine`:
// the shared engines themselves, so the pages bind to their published state.
#include "Core/StressTest/DiskBenchmark.h"
#include "Core/StressTest/StressTestEngine.h"
#include "Views/SharedForQml.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

struct DiskBenchmarkSingleton {
    Q_GADGET
    QML_FOREIGN(DiskBenchmark)
    QML_NAMED_ELEMENT(DiskBenchmark)
    QML_SINGLETON
public:
    static DiskBenchmark* create(QQmlEngine*, QJSEngine*) { return sharedForQml(DiskBenchmark::shared()); }
};

struct DiskBenchResultForeign {
    Q_GADGET
    QML_FOREIGN(DiskBenchResult)
    QML_VALUE_TYPE(diskBenchResult)
};

struct StressTestSingleton {
    Q_GADGET
    QML_FOREIGN(StressTestEngine)
    QML_NAMED_ELEMENT(StressTestEngine)
    QML_SINGLETON
public:
    static StressTestEngine* create(QQmlEngine*, QJSEngine*) {
        return sharedForQml(StressTestEngine::shared());
    }
};

struct StressSampleForeign {
    Q_GADGET
    QML_FOREIGN(StressSample)
    QML_VALUE_TYPE(stressSample)
};
