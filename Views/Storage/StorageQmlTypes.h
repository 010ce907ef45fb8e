#pragma once
// The storage engines and records in the QML module: the singletons `StorageScanner` and
// `ScanGrowth` (the application's one instance of each), `StorageBrowser`, which each storage
// screen makes, the duplicate finder, the scan-tree node as the value type `fileNode`, and the
// one confirm-and-trash.
#include "Core/Storage/DuplicateFinder.h"
#include "Core/Storage/FileTree.h"
#include "Core/Storage/ScanGrowth.h"
#include "Core/Storage/StorageActions.h"
#include "Core/Storage/StorageBrowser.h"
#include "Core/Storage/StorageScanner.h"
#include "Views/SharedForQml.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

namespace StorageQml {
// Instances that engines built from now on hand out in place of the shared ones (view tests
// drive a scanner of their own); null: the shared ones.
inline StorageScanner*& scannerOverride() {
    static StorageScanner* s = nullptr;
    return s;
}
inline ScanGrowth*& growthOverride() {
    static ScanGrowth* g = nullptr;
    return g;
}
} // namespace StorageQml

struct StorageScannerSingleton {
    Q_GADGET
    QML_FOREIGN(StorageScanner)
    QML_NAMED_ELEMENT(StorageScanner)
    QML_SINGLETON
public:
    static StorageScanner* create(QQmlEngine*, QJSEngine*) {
        StorageScanner* s = StorageQml::scannerOverride();
        return sharedForQml(s ? s : &StorageScanner::shared());
    }
};

struct ScanGrowthSingleton {
    Q_GADGET
    QML_FOREIGN(ScanGrowth)
    QML_NAMED_ELEMENT(ScanGrowth)
    QML_SINGLETON
public:
    static ScanGrowth* create(QQmlEngine*, QJSEngine*) {
        ScanGrowth* g = StorageQml::growthOverride();
        return sharedForQml(g ? g : &ScanGrowth::shared());
    }
};

struct DuplicateFinderForeign {
    Q_GADGET
    QML_FOREIGN(DuplicateFinder)
    QML_NAMED_ELEMENT(DuplicateFinder)
};

struct StorageBrowserForeign {
    Q_GADGET
    QML_FOREIGN(StorageBrowser)
    QML_NAMED_ELEMENT(StorageBrowser)
};

struct FileNodeForeign {
    Q_GADGET
    QML_FOREIGN(FileNode)
    QML_VALUE_TYPE(fileNode)
};

struct StorageFilterSpecForeign {
    Q_GADGET
    QML_FOREIGN(StorageFilterSpec)
    QML_VALUE_TYPE(storageFilterSpec)
};

struct BrowserLocationForeign {
    Q_GADGET
    QML_FOREIGN(BrowserLocation)
    QML_VALUE_TYPE(browserLocation)
};

struct StorageActionsSingleton {
    Q_GADGET
    QML_FOREIGN(StorageActions)
    QML_NAMED_ELEMENT(StorageActions)
    QML_SINGLETON
public:
    static StorageActions* create(QQmlEngine*, QJSEngine*) { return sharedForQml(StorageActions::shared()); }
};
