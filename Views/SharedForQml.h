#pragma once
// A shared instance handed to QML as a singleton: QML must never take it as its own and delete it
// with the engine, since the tray, the other windows and the engines' workers go on using it.
#include <QJSEngine>

template <class T> T* sharedForQml(T& instance) {
    QJSEngine::setObjectOwnership(&instance, QJSEngine::CppOwnership);
    return &instance;
}
template <class T> T* sharedForQml(T* instance) {
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}
