#pragma once
// Whether this computer is backed up and how, and which backup drive to buy. `status` blocks
// while it asks the backup tools, so callers run it off the main thread.
#include "Platform/Tools/ToolRunner.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

struct BackupStatus {
    struct Destination {
        QString name;
        QString kind;
        QString mount;
        QString id() const { return name + mount; }
        bool operator==(const Destination&) const = default;
    };
    bool configured = false;
    bool autoBackup = false;
    QList<Destination> destinations;
    std::optional<QDateTime> lastBackup;
    // No cloud drive folder exists on this system; both stay false and the screen hides them.
    bool iCloudDrive = false;
    bool desktopDocumentsInICloud = false;
    bool operator==(const BackupStatus&) const = default;
};

namespace BackupInspector {

struct Options {
    // Runs a tool by its conventional path: arguments, standard error kept, time limit in seconds.
    std::function<Platform::ToolResult(const QString& path, const QStringList& args, bool withErrors,
                                       int seconds)>
        run;
    // Whether a tool is on this machine; default: the tool table's answer, or always yes when `run`
    // is given (that runner stands for the machine).
    std::function<bool(const QString& path)> hasTool;
    // Time Machine's preferences as a dictionary; none when they cannot be opened.
    std::function<std::optional<QVariantMap>()> timeMachinePreferences;
};

BackupStatus status(const Options& options = {});

// The destination listing's blocks, in order; a block without "Name" is dropped.
QList<BackupStatus::Destination> parseDestinations(const QString& listing);
// AutoBackup and the latest snapshot date from the preferences dictionary.
void applyPreferences(const QVariantMap& prefs, BackupStatus& status);
// The date in the last path component of the latest-backup answer ("yyyy-MM-dd-HHmmss", an
// extension dropped), read in local time whatever the user's locale.
std::optional<QDateTime> parseLatestBackup(const QString& output);
// One text of `gsettings get`: 'quoted' or "quoted" with escapes; none when it is no string.
std::optional<QString> gvariantString(const QString& output);

QList<double> driveSizes();
double recommendedDrive(double used);
// A drive is big enough from 0.9 × the recommended size on.
bool bigEnough(double total, double recommended);

struct Folder {
    QString name;
    QString symbol;
    QString path;
};
// The home folders that most need protecting, from this desktop's user folders.
QList<Folder> folders();

// The status card's case and lines.
enum class Judgement { loading, none, good, stale };
Judgement judge(const std::optional<BackupStatus>& status, const QDateTime& now);
QString destinationLine(const BackupStatus& status, const QDateTime& now);

} // namespace BackupInspector
