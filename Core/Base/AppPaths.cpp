/*
 * Puts the application's own folder name under the XDG base folders that the platform layer
 * resolves at each call.
 */
#include "Core/Base/AppPaths.h"

#include "Platform/Desktop/HomePlaces.h"

QString AppPaths::dataDir() {
    return Platform::xdgHome(Platform::XdgBase::data) + "/Rurodida";
}
QString AppPaths::configDir() {
    return Platform::xdgHome(Platform::XdgBase::config) + "/Rurodida";
}
QString AppPaths::dataFile(const QString& name) {
    return dataDir() + "/" + name;
}
