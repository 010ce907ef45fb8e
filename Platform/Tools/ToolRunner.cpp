/*
 * Runs a program to its end or its time limit and gathers its output and exit code. The calling
 * thread blocks meanwhile, waking in short steps to notice that the application is quitting. Each
 * early return hands back the default result, with started false and exit code -1.
 */
#include "Platform/Tools/ToolRunner.h"
#include "Platform/Kernel/ChildEnvironment.h"

#include "Platform/Kernel/Quitting.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <unistd.h>

namespace {
// A tool that outlived its limit: terminate, then kill after a grace period.
void stop(QProcess& p) {
    p.terminate();
    if (!p.waitForFinished(Platform::kToolTerminateGraceMs)) {
        p.kill();
        p.waitForFinished(Platform::kToolTerminateGraceMs);
    }
}

// Waits for the tool in short steps, so a quit under way stops it instead of waiting for it.
bool finishedInTime(QProcess& p, int timeoutMs) {
    constexpr int kStepMs = 50;
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    for (;;) {
        if (Platform::Quitting::begun()) return false;
        // Each wait is capped by the time left: a limit of 120 ms is spent in waits of about 50,
        // 50 and 20 ms.
        const int left = int(std::min<qint64>(deadline.remainingTime(), kStepMs));
        // waitForFinished also returns false for a process that has already ended, so the state is
        // checked as well.
        if (p.waitForFinished(std::max(left, 0)) || p.state() == QProcess::NotRunning) return true;
        if (deadline.hasExpired()) return false;
    }
}
} // namespace

Platform::ToolResult Platform::runTool(const QString& path, const QStringList& args, ToolOutput output,
                                       int timeoutMs) {
    return runTool(path, args, output, timeoutMs, {});
}

Platform::ToolResult Platform::runTool(const QString& path, const QStringList& args, ToolOutput output,
                                       int timeoutMs, const QStringList& environment) {
    ToolResult r;
    // A tool this machine lacks is not tried on every read: its empty result comes at once.
    if (path.startsWith(QLatin1Char('/')) && ::access(QFile::encodeName(path).constData(), X_OK) != 0)
        return r;
    QProcess p;
    QProcessEnvironment env = ChildEnvironment::forPrograms();
    // Split at the first equals sign only, so "A=b=c" sets A to "b=c". An entry replaces an
    // inherited variable of the same name.
    for (const QString& kv : environment)
        env.insert(kv.section('=', 0, 0), kv.section('=', 1));
    p.setProcessEnvironment(env);
    p.setProgram(path);
    p.setArguments(args);
    // A tool that tries to read input meets end of file at once instead of waiting.
    p.setStandardInputFile(QProcess::nullDevice());
    switch (output) {
    case ToolOutput::discard:
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        break;
    case ToolOutput::standardOutput:
        p.setStandardErrorFile(QProcess::nullDevice());
        break;
    case ToolOutput::merged:
        p.setProcessChannelMode(QProcess::MergedChannels);
        break;
    }
    if (Quitting::begun()) return r;
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(5000)) return r;
    r.started = true;
    if (!finishedInTime(p, timeoutMs)) {
        // Also set when a quit cut the run short, so complete() is false in both cases.
        r.timedOut = true;
        // During a quit the polite termination and its grace period are skipped, which saves up to
        // a second.
        if (Quitting::begun()) {
            p.kill();
            p.waitForFinished(kToolTerminateGraceMs);
        } else {
            stop(p);
        }
    }
    // After a timeout this still collects what the tool had printed by then.
    if (output != ToolOutput::discard) r.output = QString::fromUtf8(p.readAllStandardOutput());
    // A stopped or crashed tool keeps the exit code -1.
    if (!r.timedOut && p.exitStatus() == QProcess::NormalExit) r.exitCode = p.exitCode();
    return r;
}
