#pragma once
// The desktop's application entries: what names an app, its icon and the program it runs.
// They stand in for app bundles: an entry's file is the bundle path of the processes it claims.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Platform {
struct DesktopEntry {
    QString file;          // the .desktop file: the app's "bundle path"
    QString id;            // "org.example.App" for org.example.App.desktop
    QString name;          // the localized Name
    QString icon;          // the Icon key: a theme name or an absolute path
    QString program;       // the Exec program as an absolute, resolved path; empty when not found
    QStringList fixedArgs; // the Exec arguments after the program, up to the first field code
    bool shown = true;     // not NoDisplay, not Hidden, not a terminal program
    bool operator==(const DesktopEntry&) const = default;
};

// The application folders in lookup order: $XDG_DATA_HOME, then each of $XDG_DATA_DIRS.
QStringList applicationDirs();
// Every entry of the folders given (default: applicationDirs()); the first of one id wins.
QList<DesktopEntry> desktopEntries(const QStringList& dirs = {});
// What the folders given (default: applicationDirs()) and their sub-folders look like now: their
// modification times, which change when an entry is added, removed or replaced. Equal stamps mean
// the entries need no reading again.
QByteArray applicationDirsStamp(const QStringList& dirs = {});
// One entry file; none when it is no readable application entry.
std::optional<DesktopEntry> desktopEntry(const QString& file);
} // namespace Platform
