/*
 * Runs command-line tools by handing Platform::runTool a mapped path, an argument list and a limit
 * in milliseconds. The short forms reduce a full result to its text or to a yes or no.
 * Administrator scripts take the same route, with an elevation program placed in front of the
 * shell.
 */
#include "Core/Base/Shell.h"

#include "Platform/Tools/ToolPaths.h"

#include <cmath>

namespace {
// NaN, infinity, zero and negatives all give 0, and NaN must be caught before the cast to int.
// Above one day the result stays at 86400000, which fits an int; 2.5 gives 2500.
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
    // An exit status of 0 is not enough alone: the run must also count as complete.
    return r.complete() && r.exitCode == 0;
}

QString Shell::adminPromptProblem(const ShellResult& r) {
    if (!r.started)
        return QStringLiteral(
            "The administrator prompt (pkexec) isn't installed. Install the pkexec package and try "
            "again.");
    if (r.timedOut) return QStringLiteral("The administrator prompt got no answer in time.");
    if (r.exitCode == 127)
        return QStringLiteral("No administrator prompt could be shown: pkexec found no authentication agent, "
                              "or the system refused.");
    return {};
}

ShellResult Shell::runAsAdminFull(const QString& script, const QStringList& parameters,
                                  const QStringList& elevation) {
    const QStringList runner = elevation.isEmpty() ? QStringList{Platform::adminRunner()} : elevation;
    // sh -c SCRIPT NAME ARGS…: the arguments become $1… and are never parsed as script text.
    QStringList args = runner.mid(1);
    // The last "sh" fills $0. Without it the first parameter would land there and the script's
    // "$1" would be the second.
    args << "/bin/sh"
         << "-c" << script << "sh";
    args << parameters;
    // The 600 seconds cover both the wait at the prompt and the script itself.
    return runFull(runner.first(), args, false, 600);
}
