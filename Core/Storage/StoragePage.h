#pragma once
// The storage screen's rules as plain functions: what fills its content area, its subtitle, the
// scan targets of the start screen and of the "Scan Again" menu.
#include "Core/Storage/StorageMode.h"
#include "Core/Storage/StorageScanner.h"

#include <QList>
#include <QString>

namespace StoragePage {
enum class Content { browser, modeView, scanning, start };
// The first rule that matches: the browser, the views that need no scan, then the scanner's state.
Content content(StorageMode mode, StorageScanner::State state, bool browserActive);
bool showsScanAgain(StorageScanner::State state);

QString defaultSubtitle();
// "/home/me · 45.2 GB in 1,204,331 files · scanned in 41.3s" once a scan is done with a root.
QString subtitle(StorageScanner::State state, const FileNode& root, qint64 fileCount, double duration);

struct Target {
    QString title;
    QString symbol; // empty for a divider
    QString path;   // empty for the folder chooser and a divider
    bool prominent = false;
    bool chooser = false;
    bool divider = false;
    bool operator==(const Target&) const = default;
};
// The start screen's row for "storage.defaultLocation" ("home" when empty, "disk", or a folder).
QList<Target> startTargets(const QString& location, const QString& home);
// The "Scan Again" menu: four items and a divider, whatever the default.
QList<Target> menuTargets(const QString& home);
// A folder button's title: the last component of the cleaned path, "/" for the root.
QString lastComponent(const QString& path);

// The whole disk here: one file system holds the system and the users' data, so "/".
inline const char* kDiskPath = "/";
// Where the distribution installs programs.
inline const char* kApplicationsPath = "/usr";
} // namespace StoragePage
