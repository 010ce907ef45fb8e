// GLib's headers use words Qt defines as macros: they come first.
#include <gio/gdesktopappinfo.h>

#include "Platform/Desktop/AppLauncher.h"
#include "Platform/Desktop/DesktopAppInfo.h"

bool Platform::launchDesktopEntry(const QString& file) {
    GDesktopAppInfo* info = openDesktopAppInfo(file);
    if (!info) return false;
    const bool ok = g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, nullptr);
    g_object_unref(info);
    return ok;
}

bool Platform::openUri(const QString& uri) {
    return g_app_info_launch_default_for_uri(uri.toUtf8().constData(), nullptr, nullptr);
}
