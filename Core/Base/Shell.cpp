#include "Core/Base/Shell.h"

#include "Platform/Tools/ToolPaths.h"

#include <cmath>

namespace {
int toMs(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    return seconds > 86400 ? 86400000 : int(seconds * 1000);
}
} // namespace

ShellResult Shell::runFull(const QString& path, const QStringList& args, bool includeErrors,
                           double timeoutSeconds) {
    return Platform::runTool(Platform::toolPath(path), args,
                             includeErrors ? Platform::ToolOutput::merged
                                           : Platform::ToolOutput::standardOutput,
                             toMs(timeoutSeconds));
}

QString Shell::run(const QString& path, const QStringList& args, bool includeErrors, double timeoutSeconds) {
    return runFull(path, args, includeErrors, timeoutSeconds).output;
}

int Shell::exitCode(const QString& path, const QStringList& args, double timeoutSeconds) {
    return Platform::runTool(Platform::toolPath(path), args, Platform::ToolOutput::discard,
                             toMs(timeoutSeconds))
        .exitCode;
}

bool Shell::runAsAdmin(const QString& script, const QStringList& parameters, const QStringList& elevation) {
    const ShellResult r = runAsAdminFull(script, parameters, elevation);
    return r.complete() && r.exitCode == 0;
}

ShellResult Shell::runAsAdminFull(const QString& script, const QStringList& parameters,
                                  const QStringList& elevation) {
    const QStringList runner = elevation.isEmpty() ? QStringList{Platform::adminRunner()} : elevation;
    // sh -c SCRIPT NAME ARGS…: the arguments become $1… and are never parsed as script text.
    QStringList args = runner.mid(1);
    args << "/bin/sh"
         << "-c" << script << "sh";
    args << parameters;
    return runFull(runner.first(), args, false, 600);
}
