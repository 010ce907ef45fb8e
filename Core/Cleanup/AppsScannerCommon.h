#pragma once
// Private to the apps scanner's files: the helpers its listing, leftovers and removal share.
#include "Core/Base/FileName.h"
#include "Core/Cleanup/AppsScanner.h"
#include "Core/Processes/AppResolver.h"
#include "Platform/Kernel/LinuxProcesses.h"

#include <QDir>
#include <string>
#include <sys/stat.h>

namespace AppsScannerCommon {
inline constexpr int kQueryMs = 30000;

inline std::string native(const QString& path) {
    return FileName::toBytes(path).toStdString();
}

inline bool lstatOf(const QString& path, struct stat& st) {
    return ::lstat(native(path).c_str(), &st) == 0;
}

// Below `folder` (not the folder itself), paths compared as text after cleaning.
inline bool isInside(const QString& path, const QString& folder) {
    const QString f = QDir::cleanPath(folder);
    return !f.isEmpty() && QDir::cleanPath(path).startsWith(f + '/');
}

inline QString runText(const AppsScanner::Options& o, const QString& tool, const QStringList& args) {
    if (!o.runTool) return {};
    const Platform::ToolResult r = o.runTool(tool, args, kQueryMs);
    return r.complete() && r.exitCode == 0 ? r.output : QString();
}

inline bool runsApp(const Platform::ProcessEntry& p, const InstalledApp& app, qint64 uid) {
    if (p.kernelThread || p.uid != uid) return false;
    // A snap's processes run in its own units: snap.<name>.<app>-<uuid>.scope and the like.
    if (app.owner == InstalledApp::Owner::snap && !app.package.isEmpty() &&
        p.cgroup.mid(p.cgroup.lastIndexOf('/') + 1).startsWith("snap." + app.package + "."))
        return true;
    if (!app.desktopId.isEmpty() && AppResolver::unitIds(p.cgroup).contains(app.desktopId)) return true;
    return !app.program.isEmpty() && !AppResolver::isLauncher(app.program) && p.path == app.program;
}
} // namespace AppsScannerCommon
