#pragma once
// The one way the engines run command-line tools: a conventional absolute path (mapped to this
// machine's), a fixed argument list and a time limit; no shell, except for administrator scripts.
#include "Platform/Tools/ToolRunner.h"

#include <QString>
#include <QStringList>

using ShellResult = Platform::ToolResult;

namespace Shell {
// Standard output, with standard error interleaved when `includeErrors` is set.
ShellResult runFull(const QString& path, const QStringList& args, bool includeErrors = false,
                    double timeoutSeconds = 20);
QString run(const QString& path, const QStringList& args, bool includeErrors = false,
            double timeoutSeconds = 20);
// The exit status, -1 when the program cannot be started or runs past the time limit.
int exitCode(const QString& path, const QStringList& args, double timeoutSeconds = 60);
// Runs a script as root behind the system's password prompt. Outside values go in
// `parameters` and reach the script as "$1", "$2", … — never spliced into its text.
// `elevation` (program and leading arguments) replaces the prompt when given: an engine hands
// down what its options name, so tests run the script without one.
bool runAsAdmin(const QString& script, const QStringList& parameters = {}, const QStringList& elevation = {});
// The same run with the script's exit status kept, for scripts that tell their failures apart.
ShellResult runAsAdminFull(const QString& script, const QStringList& parameters = {},
                           const QStringList& elevation = {});
// Why an administrator run never reached its script, as a sentence: the prompt program (pkexec)
// is not installed, or no authentication agent answered it (pkexec's own status 127, also given
// when the system refused). Empty when the prompt ran: the user dismissing it, or the script's own
// status, is for the caller to say.
QString adminPromptProblem(const ShellResult& r);
} // namespace Shell
