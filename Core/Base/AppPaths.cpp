#include "Core/Base/AppPaths.h"

#include "Platform/Kernel/PathBytes.h"

#include <QDir>
#include <QStandardPaths>

namespace {
// By the bytes: a home folder whose name is not UTF-8 still holds our files.
QString xdgDir(const char* var, const char* fallbackUnderHome) {
    QString base = Platform::PathBytes::environment(var);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = Platform::PathBytes::home() + "/" + fallbackUnderHome;
    return QDir::cleanPath(base + "/Rurodida");
}
} // namespace

QString AppPaths::dataDir() {
    return xdgDir("XDG_DATA_HOME", ".local/share");
}
QString AppPaths::configDir() {
    return xdgDir("XDG_CONFIG_HOME", ".config");
}
QString AppPaths::dataFile(const QString& name) {
    return dataDir() + "/" + name;
}
