// Starts the real application headless on one section with the screenshot mode and checks what
// a script relies on: the exit status, the last line on standard output and the image itself.
//   SnapshotCheck APP SECTION          a section renders
//   SnapshotCheck APP --unwritable     a path in a missing folder fails loudly
#include "Tests/Support/AppEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>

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
    if (args.size() < 3) return fail("usage: SnapshotCheck APP SECTION|--unwritable");
    const QString exe = args[1], section = args[2];
    QTemporaryDir home;
    const QString png = section == "--unwritable" ? home.path() + "/missing-folder/shot.png"
                                                  : home.path() + "/" + section + ".png";

    QProcess p;
    p.setProcessEnvironment(freshEnvironment(home.path()));
    QStringList appArgs = {"-snapshot", png, "-snapshotDelay", "1"};
    if (section != "--unwritable") appArgs << "-section" << section;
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

    if (section == "--unwritable") {
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() == 0)
            return fail("a failed write must end with a non-zero status");
        if (!err.contains("snapshot write failed: "))
            return fail("no \"snapshot write failed: \" on standard error");
        if (QFile::exists(png)) return fail("a file appeared");
        return 0;
    }

    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return fail(QString("exit status %1").arg(p.exitCode()));
    if (lines.isEmpty() || lines.last() != "snapshot: " + png)
        return fail("last line of standard output is not \"snapshot: " + png + "\"");
    QImage img(png);
    if (img.isNull()) return fail("no PNG at " + png);
    const bool standard = img.size() == QSize(1120, 760) || img.size() == QSize(2240, 1520);
    if (!standard) return fail(QString("image is %1x%2").arg(img.width()).arg(img.height()));
    const int k = img.width() / 1120;
    if (colours(img, img.rect()) < 3) return fail("the image is blank");
    // The screen's own side must show something too, not only the sidebar.
    if (colours(img, QRect(260 * k, 0, img.width() - 260 * k, 120 * k)) < 3)
        return fail("the screen area is blank");
    return 0;
}
