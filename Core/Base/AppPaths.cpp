#include "Core/Base/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString xdgDir(const char* var, const char* fallbackUnderHome) {
    QString base = qEnvironmentVariable(var);
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + "/" + fallbackUnderHome;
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
