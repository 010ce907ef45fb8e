/*
 * Holds one process-wide controller pointer, without owning it, and signals only when it changes.
 */
#include "Core/Cleanup/AppUpdaterHolder.h"

AppUpdaterHolder& AppUpdaterHolder::shared() {
    static AppUpdaterHolder h;
    return h;
}

void AppUpdaterHolder::setController(QObject* controller) {
    if (controller == m_controller) return;
    m_controller = controller;
    emit controllerChanged();
}
