// Starts the real application headless on one section with the screenshot mode and checks what
// a script relies on: the exit status, the last line on standard output and the image itself.
//   SnapshotCheck APP SECTION [ARG…]  a section renders (further arguments go to the application)
//   SnapshotCheck APP --unwritable     a path in a missing folder fails loudly
//   SnapshotCheck APP --dangling       a path that is a link to nothing fails and creates nothing
//   SnapshotCheck APP --hostile-stores a FIFO and a link to /dev/zero in place of the stores are
//                                      left alone, and the application still renders and exits
#include "Tests/Support/AppEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/stat.h>

namespace {
int fail(const QString& why) {
    std::fprintf(stderr, "FAIL: %s\n", why.toLocal8Bit().constData());
    return 1;
}

// Distinct colours in a region, up to a small limit: a blank or half-drawn image has one or two.
int colours(const QImage& img, const QRect& r) {
    QSet<QRgb> seen;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2) {
            seen.insert(img.pixel(x, y));
            if (seen.size() > 16) return int(seen.size());
        }
    return int(seen.size());
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return fail(
            "usage: SnapshotCheck APP SECTION|--unwritable|--dangling|--hostile-stores [--strict DELAY]");
    const QString exe = args[1], mode = args[2];
    const bool failing = mode == "--unwritable" || mode == "--dangling";
    const QString section = mode.startsWith("--") ? QString("overview") : mode;
    QTemporaryDir home;
    QString png = home.path() + "/" + section + ".png";
    if (mode == "--unwritable") png = home.path() + "/missing-folder/shot.png";
    if (mode == "--dangling") {
        png = home.path() + "/link.png";
        QFile::link(home.path() + "/elsewhere.png", png);
    }
    const QString settingsPath = home.path() + "/.config/Rurodida/settings.json";
    const QString historyPath = home.path() + "/.local/share/Rurodida/battery-history.json";
    if (mode == "--hostile-stores") {
        QDir().mkpath(QFileInfo(settingsPath).absolutePath());
        QDir().mkpath(QFileInfo(historyPath).absolutePath());
        if (mkfifo(QFile::encodeName(settingsPath).constData(), 0600) != 0 ||
            !QFile::link("/dev/zero", historyPath))
            return fail("cannot prepare the stores");
    }

    QProcess p;
    p.setProcessEnvironment(freshEnvironment(home.path()));
    // Strict: the screen is given DELAY seconds to fill, and any QML warning fails it.
    const bool strict = args.size() >= 5 && args[3] == "--strict";
    QStringList appArgs = {"-snapshot", png, "-snapshotDelay", strict ? args[4] : "1", "-section", section};
    // Further arguments go to the application as they are (a scan and a chart mode).
    appArgs += args.mid(strict ? 5 : 3);
    // The store is fresh, so the first-run sheet is due; a screenshot still shows the section.
    // The run that checks the sheet asks for it on the command line.
    const bool firstRun = appArgs.removeAll("--first-run") > 0;
    if (firstRun)
        appArgs << "-onboarded"
                << "false";
    p.start(exe, appArgs);
    if (!p.waitForFinished(60000)) {
        p.kill();
        return fail("the application did not quit");
    }
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    std::printf("%s", out.toLocal8Bit().constData());
    std::fprintf(stderr, "%s", err.toLocal8Bit().constData());

    if (failing) {
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() == 0)
            return fail("a failed write must end with a non-zero status");
        if (!err.contains("snapshot write failed: "))
            return fail("no \"snapshot write failed: \" on standard error");
        if (QFile::exists(png) || QFile::exists(home.path() + "/elsewhere.png"))
            return fail("a file appeared");
        return 0;
    }
    if (mode == "--hostile-stores") {
        struct stat st {};
        if (::lstat(QFile::encodeName(settingsPath).constData(), &st) != 0 || !S_ISFIFO(st.st_mode))
            return fail("the FIFO in place of the settings is gone");
        if (QFile::symLinkTarget(historyPath) != "/dev/zero")
            return fail("the link in place of the history is gone");
    }

    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return fail(QString("exit status %1").arg(p.exitCode()));
    if (strict && err.contains(".qml:")) return fail("a QML warning on standard error");
    if (lines.isEmpty() || lines.last() != "snapshot: " + png)
        return fail("last line of standard output is not \"snapshot: " + png + "\"");
    QImage img(png);
    if (img.isNull()) return fail("no PNG at " + png);
    if (!mode.startsWith("--") && !lines.contains("snapshot: section " + section))
        return fail("the picture is not of the section " + section);
    // The first-run sheet is drawn inside the main window, so the picture is the window's.
    const QSize shot = img.size();
    if (firstRun) {
        if (shot != QSize(1120, 760) && shot != QSize(2240, 1520))
            return fail(QString("sheet image is %1x%2").arg(shot.width()).arg(shot.height()));
        const int k = shot.width() / 1120;
        if (colours(img, QRect(290 * k, 180 * k, 540 * k, 400 * k)) < 3) return fail("the sheet is blank");
        return 0;
    }
    const bool standard = img.size() == QSize(1120, 760) || img.size() == QSize(2240, 1520);
    if (!standard) return fail(QString("image is %1x%2").arg(img.width()).arg(img.height()));
    const int k = img.width() / 1120;
    if (colours(img, img.rect()) < 3) return fail("the image is blank");
    // The screen's own side must show something too, not only the sidebar.
    if (colours(img, QRect(260 * k, 0, img.width() - 260 * k, 120 * k)) < 3)
        return fail("the screen area is blank");
    return 0;
}
