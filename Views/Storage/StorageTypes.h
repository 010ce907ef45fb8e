#pragma once
// The storage engines and records as the QML module knows them: the scan-tree node as the value
// type `fileNode`, the scanner as a type views are handed, and the one confirm-and-trash.
#include "Core/Storage/FileTree.h"
#include "Core/Storage/StorageActions.h"
#include "Core/Storage/StorageScanner.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

struct FileNodeForeign {
    Q_GADGET
    QML_FOREIGN(FileNode)
    QML_VALUE_TYPE(fileNode)
};

struct StorageScannerForeign {
    Q_GADGET
    QML_FOREIGN(StorageScanner)
    QML_NAMED_ELEMENT(StorageScanner)
    QML_UNCREATABLE("The scanner is the application's one instance.")
};

struct StorageActionsSingleton {
    Q_GADGET
    QML_FOREIGN(StorageActions)
    QML_NAMED_ELEMENT(StorageActions)
    QML_SINGLETON
public:
    static StorageActions* create(QQmlEngine*, QJSEngine*) {
        QJSEngine::setObjectOwnership(&StorageActions::shared(), QJSEngine::CppOwnership);
        return &StorageActions::shared();
    }
};
