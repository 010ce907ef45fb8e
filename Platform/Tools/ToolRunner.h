#pragma once
// Runs one command-line tool at the path given: fixed arguments, no shell, no standard input,
// and a time limit after which the tool is stopped. Everything that starts a tool goes through it.
#include <QString>
#include <QStringList>

namespace Platform {
struct ToolResult {
    QString output;        // what the tool printed (see ToolOutput), decoded lossily
    int exitCode = -1;     // -1 when it could not start or did not exit normally
    bool started = false;  // false: the program could not be started
    bool timedOut = false; // true: stopped at the time limit, so `output` may be partial
    bool complete() const { return started && !timedOut; }
};

enum class ToolOutput {
    discard,        // nothing is kept (only the exit status matters)
    standardOutput, // standard output; standard error is dropped
    merged,         // standard output and standard error, interleaved as printed
};

// A limit of 0 or less stops the tool at once if it has not finished by the time it started.
ToolResult runTool(const QString& path, const QStringList& args, ToolOutput output, int timeoutMs);
// The same with some variables of the environment set ("LC_ALL=C" for output that is parsed).
ToolResult runTool(const QString& path, const QStringList& args, ToolOutput output, int timeoutMs,
                   const QStringList& environment);

// How long a tool that ignores the termination signal gets before it is killed.
constexpr int kToolTerminateGraceMs = 1000;
} // namespace Platform
