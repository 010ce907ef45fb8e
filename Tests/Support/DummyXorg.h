#pragma once
// A private Xorg server with the dummy video driver, whose two outputs have real modes, for the
// tests that drive the display engine and the Displays screen against RandR.
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/PrivateX.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

// Xorg with the dummy driver on a free display; `display` is empty when it cannot start.
struct DummyXorg {
    QTemporaryDir dir;
    QProcess server;
    QString display;
    DummyXorg() {
        if (!QFileInfo("/usr/bin/Xorg").isExecutable() ||
            !QFileInfo::exists("/usr/lib/xorg/modules/drivers/dummy_drv.so"))
            return;
        server.start("/usr/bin/Xorg",
                     {"-noreset", "-nolisten", "tcp", "-config", fixture("displays/dummy-xorg.conf"),
                      "-logfile", dir.filePath("xorg.log"), "-displayfd", "1"});
        display = displayOf(server, 5000);
    }
    ~DummyXorg() {
        server.terminate();
        if (!server.waitForFinished(5000)) server.kill();
    }
    QString xrandr(const QStringList& args) const {
        QProcess p;
        p.start("/usr/bin/xrandr", QStringList{"-display", display} + args);
        p.waitForFinished(5000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The current mode of an output as xrandr prints it, e.g. "1920x1080".
    QString currentOf(const QString& output) const {
        for (const QString& line : xrandr({"--query"}).split('\n'))
            if (line.startsWith(output + " connected")) {
                const QRegularExpressionMatch m = QRegularExpression(R"((\d+x\d+)\+\d+\+\d+)").match(line);
                return m.hasMatch() ? m.captured(1) : QString();
            }
        return {};
    }
};
