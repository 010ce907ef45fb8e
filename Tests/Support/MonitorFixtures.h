#pragma once
// The monitor's fixture machines (Tests/fixtures/monitor/<name>/proc and /sys) and a scope that
// points the kernel-file roots at one of them.
#include "Tests/Support/Fixtures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

inline QString monitorFixture(const QString& name) {
    return fixture("monitor/" + name);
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
