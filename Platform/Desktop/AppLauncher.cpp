// GLib's headers use words Qt defines as macros: they come first.
#include <gio/gdesktopappinfo.h>

#include "Platform/Desktop/AppLauncher.h"
#include "Platform/Desktop/DesktopAppInfo.h"
#include "Platform/Kernel/ChildEnvironment.h"

namespace {
// The started app gets the user's own environment, not what the program set for itself.
GAppLaunchContext* userContext() {
    GAppLaunchContext* context = g_app_launch_context_new();
    for (const auto& [name, value] : Platform::ChildEnvironment::userValues()) {
        if (value.isNull())
            g_app_launch_context_unsetenv(context, name.constData());
        else
            g_app_launch_context_setenv(context, name.constData(), value.constData());
    }
    return context;
}
} // namespace

bool Platform::launchDesktopEntry(const QString& file) {
    GDesktopAppInfo* info = openDesktopAppInfo(file);
    if (!info) return false;
    GAppLaunchContext* context = userContext();
    const bool ok = g_app_info_launch(G_APP_INFO(info), nullptr, context, nullptr);
    g_object_unref(context);
    g_object_unref(info);
    return ok;
}

bool Platform::openUri(const QString& uri) {
    // The library reads the desktop's lists and the entries they name with a blocking open.
    if (!unsafeDesktopFiles(true).isEmpty()) return false;
    GAppLaunchContext* context = userContext();
    const bool ok = g_app_info_launch_default_for_uri(uri.toUtf8().constData(), context, nullptr);
    g_object_unref(context);
    return ok;
}
