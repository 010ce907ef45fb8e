#include "Core/Base/Shell.h"

#include "Platform/Tools/ToolPaths.h"

#include <QMutex>
#include <QProcess>
#include <cmath>

namespace {
QMutex g_runnerLock;
QStringList g_runnerOverride;

int toMs(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    return seconds > 86400 ? 86400000 : int(seconds * 1000);
}

// Stops a program that outlived its limit: terminate, then kill after a grace period.
void stop(QProcess& p) {
    p.terminate();
    if (!p.waitForFinished(Shell::kTerminateGraceMs)) {
        p.kill();
        p.waitForFinished(Shell::kTerminateGraceMs);
    }
}
} // namespace

ShellResult Shell::runFull(const QString& path, const QStringList& args, bool includeErrors,
                           double timeoutSeconds) {
    ShellResult r;
    QProcess p;
    p.setProgram(Platform::toolPath(path));
    p.setArguments(args);
    p.setStandardInputFile(QProcess::nullDevice());
    if (includeErrors)
        p.setProcessChannelMode(QProcess::MergedChannels);
    else
        p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(5000)) return r;
    r.started = true;
    if (!p.waitForFinished(toMs(timeoutSeconds))) {
        if (p.state() != QProcess::NotRunning) {
            r.timedOut = true;
            stop(p);
        }
    }
    r.output = QString::fromUtf8(p.readAllStandardOutput());
    if (!r.timedOut && p.exitStatus() == QProcess::NormalExit) r.exitCode = p.exitCode();
    return r;
}

QString Shell::run(const QString& path, const QStringList& args, bool includeErrors, double timeoutSeconds) {
    return runFull(path, args, includeErrors, timeoutSeconds).output;
}

int Shell::exitCode(const QString& path, const QStringList& args, double timeoutSeconds) {
    QProcess p;
    p.setProgram(Platform::toolPath(path));
    p.setArguments(args);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(5000)) return -1;
    if (!p.waitForFinished(toMs(timeoutSeconds)) && p.state() != QProcess::NotRunning) {
        stop(p);
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void Shell::setAdminRunnerForTesting(const QStringList& runner) {
    QMutexLocker l(&g_runnerLock);
    g_runnerOverride = runner;
}

bool Shell::runAsAdmin(const QString& script, const QStringList& parameters) {
    QStringList runner;
    {
        QMutexLocker l(&g_runnerLock);
        runner = g_runnerOverride;
    }
    if (runner.isEmpty()) runner = {Platform::adminRunner()};
    // sh -c SCRIPT NAME ARGS…: the arguments become $1… and are never parsed as script text.
    QStringList args = runner.mid(1);
    args << "/bin/sh"
         << "-c" << script << "sh";
    args << parameters;
    ShellResult r = runFull(runner.first(), args, false, 600);
    return r.complete() && r.exitCode == 0;
}
