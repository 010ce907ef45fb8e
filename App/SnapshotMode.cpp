#include "App/SnapshotMode.h"

#include "App/MainWindowController.h"
#include "Core/Base/Settings.h"
#include "Core/Navigation/AppNavigation.h"
#include "Platform/Kernel/SafeFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QQuickWindow>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

namespace {
constexpr int kSnapshotWidth = 1180;
constexpr int kResizeAfterMs = 1500;
constexpr double kLongestWaitSeconds = 3600;
constexpr int kTallestHeight = 16384;

void printLine(FILE* stream, const QString& line) {
    std::fputs((line + "\n").toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// A path is printed as given, but a control character in it could rewrite the terminal's line.
QString printable(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QString("\\x%1").arg(c.unicode(), 2, 16, QChar('0'));
        else
            out += c;
    }
    return out;
}

// The file the image goes to: the path itself, or the file an existing link names. A link that
// names nothing is refused rather than followed to wherever it points.
std::optional<QString> destinationOf(const QString& path, QString* why) {
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty()) {
        *why = "it is a link to nothing";
        return std::nullopt;
    }
    return target;
}

QByteArray pngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) png.clear();
    return png;
}
} // namespace

SnapshotMode::Timing SnapshotMode::timing(const Settings& settings) {
    Timing t;
    const double height = settings.number(SettingKey::snapshotHeight);
    // A tall page is captured whole: the window grows past the screen, and gets longer to lay out.
    if (height > 200) {
        t.height = int(std::min(height, double(kTallestHeight)));
        t.waitSeconds = 4.5;
    }
    if (settings.contains(SettingKey::snapshotDelay)) {
        const double delay = settings.number(SettingKey::snapshotDelay);
        t.waitSeconds = std::isnan(delay) ? 0.5 : std::clamp(delay, 0.5, kLongestWaitSeconds);
    }
    return t;
}

SnapshotMode::SnapshotMode(MainWindowController& windows, ShellActions& shell, QObject* parent)
    : QObject(parent), m_windows(windows), m_shell(shell) {}

void SnapshotMode::start(const QString& path) {
    m_windows.setSnapshotMode(true);
    m_shell.showMain(std::nullopt);
    const Timing t = timing(Settings::shared());
    // Both steps are tied to this object, so neither runs once the shell is gone.
    if (t.height)
        QTimer::singleShot(kResizeAfterMs, this, [this, height = *t.height] {
            if (QQuickWindow* w = m_windows.window()) w->resize(kSnapshotWidth, height);
        });
    QTimer::singleShot(int(t.waitSeconds * 1000), this, [this, path] { save(path); });
}

std::optional<QImage> SnapshotMode::windowSnapshot() const {
    // Sheets are drawn inside the main window, so the window is the whole picture.
    QQuickWindow* w = m_windows.window();
    if (!w || !w->isVisible() || !w->isExposed()) return std::nullopt;
    QImage image = w->grabWindow();
    if (image.isNull()) return std::nullopt;
    printLine(stdout, QString("snapshot: window capture %1x%2").arg(image.width()).arg(image.height()));
    return image;
}

void SnapshotMode::save(const QString& path) {
    std::optional<QImage> image = windowSnapshot();
    QQuickWindow* w = m_windows.window();
    if (!image && w) {
        // Not on screen: a window that is not shown is drawn off screen instead. One that is shown
        // but not exposed never draws a frame, so it is taken off the screen first; the process
        // quits right after.
        if (w->isVisible()) w->hide();
        const QImage drawn = w->grabWindow();
        if (!drawn.isNull()) image = drawn;
    }
    const QByteArray png = image ? pngOf(*image) : QByteArray();
    int status = 1;
    if (png.isEmpty()) {
        printLine(stderr, "snapshot failed");
    } else {
        QString why;
        const std::optional<QString> destination = destinationOf(path, &why);
        if (destination && Platform::replaceFile(*destination, png, &why)) {
            // Which screen the picture shows: a click on a notification may have moved it.
            printLine(stdout, "snapshot: section " + AppNavigation::shared().sectionName());
            printLine(stdout, "snapshot: " + printable(path));
            status = 0;
        } else {
            printLine(stderr, "snapshot write failed: " + printable(path + ": " + why));
        }
    }
    // Scripts tell a written screenshot from a failed one by the exit status.
    QCoreApplication::exit(status);
}
