/*
 * Finds an executable for a tool's conventional path by trying the path itself, then a fixed
 * table, then the same file name in four system folders. The disk is checked on each call, so a
 * tool installed later is found without a restart.
 */
#include "Platform/Tools/ToolPaths.h"

#include <QFileInfo>
#include <QHash>

namespace {
bool isExecutable(const QString& p) {
    QFileInfo fi(p);
    // A folder can carry the execute bit too, hence the test for a file.
    return fi.isFile() && fi.isExecutable();
}
} // namespace

QString Platform::toolPath(const QString& conventionalPath) {
    static const QHash<QString, QString> table = {
        {"/usr/sbin/lsof", "/usr/bin/lsof"},      {"/bin/ps", "/usr/bin/ps"},
        {"/sbin/ping", "/usr/bin/ping"},          {"/usr/sbin/netstat", "/usr/bin/netstat"},
        {"/usr/bin/killall", "/usr/bin/killall"}, {"/bin/launchctl", "/usr/bin/systemctl"},
        {"/usr/bin/nettop", "/usr/bin/nettop"},
    };
    if (isExecutable(conventionalPath)) return conventionalPath;
    auto it = table.constFind(conventionalPath);
    if (it != table.constEnd() && isExecutable(*it)) return *it;
    // Same tool, other system folder (/sbin/x ↔ /usr/bin/x): only the fixed system folders, never $PATH.
    const QString name = QFileInfo(conventionalPath).fileName();
    for (const char* dir : {"/usr/bin/", "/bin/", "/usr/sbin/", "/sbin/"}) {
        QString candidate = QString::fromLatin1(dir) + name;
        if (!name.isEmpty() && isExecutable(candidate)) return candidate;
    }
    // Nothing was found, so the path comes back unchanged; hasTool has to test the result again
    // for that reason.
    return conventionalPath;
}

bool Platform::hasTool(const QString& conventionalPath) {
    return !conventionalPath.isEmpty() && isExecutable(toolPath(conventionalPath));
}

QString Platform::adminRunner() {
    return "/usr/bin/pkexec";
}
