#pragma once
// The proxies in force, in the keys of the system's proxy dictionary (ProxyKeys.h): the desktop's
// org.gnome.system.proxy settings, then the https_proxy, http_proxy and all_proxy variables for
// the kinds the desktop leaves off. Only host and port are kept of an address: never a password.
#include "Platform/Desktop/ProxyKeys.h"

#include <QProcessEnvironment>
#include <QVariantMap>

namespace Platform {
// `gsettings list-recursively org.gnome.system.proxy` output.
QVariantMap proxyFromGSettings(const QString& listing);
QVariantMap proxyFromEnvironment(const QProcessEnvironment& env);
// The desktop's map with the environment's kinds added where the desktop has none on.
QVariantMap mergeProxies(const QVariantMap& desktop, const QVariantMap& environment);
QVariantMap systemProxySettings();
} // namespace Platform
