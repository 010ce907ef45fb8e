#pragma once
// One installed app as the apps screen, the update check and the malware check see it: a
// desktop entry the menus show, with the package manager (or the user) that owns it.
#include <QList>
#include <QString>
#include <optional>

struct InstalledApp {
    enum class Owner { user, dpkg, flatpak, snap };

    QString path;                   // the desktop entry file, as listed (links not resolved)
    QString name;                   // the entry's localized Name
    QString bundleID;               // the desktop-file id when it is a reverse-DNS name, else empty
    QString version;                // the owner's version without its epoch, Flatpak's, or X-AppImage-Version
    qint64 size = -1;               // allocated bytes; -1 until measured (list() never measures)
    std::optional<qint64> lastUsed; // seconds since 1970: the program's last access
    bool fromAppStore = false;      // a package manager owns it
    bool intelOnly = false;         // never on this processor family
    bool isRunning = false;

    Owner owner = Owner::user;
    QString desktopId;         // org.example.App for org.example.App.desktop, also when not reverse-DNS
    QString package;           // the dpkg package, Flatpak id or snap name; empty for the user's own
    bool systemInstall = true; // Flatpak: the system installation rather than the user's
    bool essential = false;    // dpkg: Essential, or of priority required or important
    QString program;           // the Exec program as an absolute path; empty when not found
    QString feed;              // the update-feed address the entry declares
    QStringList otherEntries;  // the names of the package's other menu entries, in name order

    // The distribution's own base: never offered for removal.
    bool isPartOfMacOS() const { return owner == Owner::dpkg && essential; }
    bool operator==(const InstalledApp&) const = default;
};

// One item an app left in the user's folders.
struct Leftover {
    QString path;
    QString kind;
    qint64 size = 0;
    bool exact = true; // found by the app's id; false when only its name matched
    bool operator==(const Leftover&) const = default;
};
