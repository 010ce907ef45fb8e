/*
 * Decides what the storage screen shows from plain inputs: the content area, the subtitle and the
 * rows of scan targets. The functions hold no state, and the start row and the menu share the same
 * helpers for the home and chooser entries.
 */
#include "Core/Storage/StoragePage.h"

#include "Core/Base/FileName.h"
#include "Core/Base/Fmt.h"

#include <QDir>

namespace StoragePage {
Content content(StorageMode mode, StorageScanner::State state, bool browserActive) {
    // Comes first so that an open browser stays in place even while a scan is running.
    if (mode == StorageMode::explorer || browserActive) return Content::browser;
    if (mode == StorageMode::hogs || mode == StorageMode::drives) return Content::modeView;
    if (state == StorageScanner::scanning) return Content::scanning;
    if (state == StorageScanner::done) return Content::modeView;
    // Reached in the idle and cancelled states.
    return Content::start;
}

bool showsScanAgain(StorageScanner::State state) {
    return state == StorageScanner::done;
}

QString defaultSubtitle() {
    return QStringLiteral("See exactly what's using your disk \u2014 15 different ways");
}

QString subtitle(StorageScanner::State state, const FileNode& root, qint64 fileCount, double duration) {
    if (state != StorageScanner::done || !root.isValid()) return defaultSubtitle();
    return FileName::displayPath(root.name()) + QStringLiteral(" \u00b7 ") +
           Fmt::bytes(double(root.size()), 1) + QStringLiteral(" in ") + Fmt::number(double(fileCount)) +
           QStringLiteral(" files \u00b7 scanned in ") + QString::asprintf("%.1f", duration) + "s";
}

QString lastComponent(const QString& path) {
    // Cleaning drops a trailing slash, so "/home/me/" gives "me" and not the empty text after the
    // last slash.
    const QString clean = QDir::cleanPath(path);
    // The part after the slash of "/" would be empty, so the root is its own title.
    if (clean == "/") return clean;
    return clean.section('/', -1);
}

namespace {
Target home(const QString& path, bool prominent) {
    return {"Home Folder", "house.fill", path, prominent};
}
Target chooser() {
    return {QStringLiteral("Choose Folder\u2026"), "folder", {}, false, true};
}
} // namespace

QList<Target> startTargets(const QString& rawLocation, const QString& homePath) {
    const QString location = rawLocation.isEmpty() ? QStringLiteral("home") : rawLocation;
    const Target disk{"Entire Disk", "internaldrive.fill", kDiskPath, true};
    QList<Target> row;
    // A custom folder leads the row and the fixed targets follow: "/data/film" gives film, home,
    // disk, chooser. The value "disk" only swaps the home and disk buttons.
    if (location != "home" && location != "disk")
        row << Target{lastComponent(location), "folder.fill", QDir::cleanPath(location), true};
    if (location == "disk")
        row << disk << home(homePath, true);
    else
        row << home(homePath, true) << disk;
    row << chooser();
    return row;
}

QList<Target> menuTargets(const QString& homePath) {
    Target divider;
    divider.divider = true;
    return {home(homePath, false),
            {"Entire Startup Disk", {}, kDiskPath},
            {"Applications", {}, kApplicationsPath},
            divider,
            chooser()};
}
} // namespace StoragePage
