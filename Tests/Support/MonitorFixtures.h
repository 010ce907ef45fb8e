#pragma once
// The monitor's fixture machines (Tests/fixtures/monitor/<name>/proc and /sys) and a scope that
// points the kernel-file roots at one of them.
#include "Tests/Support/Fixtures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

inline QString monitorFixture(const QString& name) {
    return fixture("monitor/" + name);
}

// A fixture machine copied whole (links as links) into `to`, for a test that changes a file of it.
inline bool copyTree(const QString& from, const QString& to) {
    QProcess cp;
    cp.start(QStringLiteral("/bin/cp"), {QStringLiteral("-a"), from + "/.", to});
    const bool ok =
        cp.waitForFinished(60000) && cp.exitStatus() == QProcess::NormalExit && cp.exitCode() == 0;
    if (!ok) ADD_FAILURE() << "could not copy the fixture tree " << from.toStdString();
    return ok;
}

class ScopedRoots {
public:
    explicit ScopedRoots(const QString& machineDir) {
        m_proc = qgetenv("RURODIDA_PROCFS");
        m_sys = qgetenv("RURODIDA_SYSFS");
        qputenv("RURODIDA_PROCFS", (machineDir + "/proc").toUtf8());
        qputenv("RURODIDA_SYSFS", (machineDir + "/sys").toUtf8());
    }
    ~ScopedRoots() {
        restore("RURODIDA_PROCFS", m_proc);
        restore("RURODIDA_SYSFS", m_sys);
    }
    ScopedRoots(const ScopedRoots&) = delete;
    ScopedRoots& operator=(const ScopedRoots&) = delete;

private:
    static void restore(const char* var, const QByteArray& v) {
        if (v.isEmpty())
            qunsetenv(var);
        else
            qputenv(var, v);
    }
    QByteArray m_proc, m_sys;
};

// A live comparison needs the system's own tool; the absolute path, or empty when absent.
inline QString systemTool(const QString& name) {
    for (const char* dir : {"/usr/bin/", "/bin/", "/usr/sbin/", "/sbin/"}) {
        const QString p = QString::fromLatin1(dir) + name;
        if (QFileInfo(p).isExecutable()) return p;
    }
    return {};
}
