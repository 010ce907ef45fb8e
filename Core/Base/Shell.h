#pragma once
// The one way the application runs command-line tools: an absolute path, a fixed argument
// list and a time limit; no shell, except for administrator scripts.
#include <QString>
#include <QStringList>
#include <functional>

struct ShellResult {
    QString output;        // standard output (with standard error when asked), decoded lossily
    int exitCode = -1;     // -1 when it could not start or did not exit normally
    bool started = false;  // false: the program could not be started
    bool timedOut = false; // true: stopped at the time limit, so `output` may be partial
    bool complete() const { return started && !timedOut; }
};

namespace Shell {
ShellResult runFull(const QString& path, const QStringList& args, bool includeErrors = false,
                    double timeoutSeconds = 20);
QString run(const QString& path, const QStringList& args, bool includeErrors = false,
            double timeoutSeconds = 20);
// The exit status, -1 when the program cannot be started or runs past the time limit.
int exitCode(const QString& path, const QStringList& args, double timeoutSeconds = 60);
// Runs a script as root behind the system's password prompt. Outside values go in
// `parameters` and reach the script as "$1", "$2", … — never spliced into its text.
bool runAsAdmin(const QString& script, const QStringList& parameters = {});

// Tests replace the elevation step (program + leading arguments); empty restores the default.
void setAdminRunnerForTesting(const QStringList& runner);
// How long a program that ignores the termination signal gets before it is killed.
constexpr int kTerminateGraceMs = 1000;
} // namespace Shell
