/*
 * Works out what an app may have left in the user's folders and reports the parts that exist.
 * Candidates are built from the app's ID and display name against the configured folders, without
 * touching the disk; a second step then checks that each one is there and measures it. uninstall()
 * builds the same candidate list again and accepts only paths found in it, so a place added here
 * also becomes one that a removal may move to the Trash.
 */
#include "Core/Cleanup/AppsScanner.h"

#include "Core/Cleanup/AppsScannerCommon.h"
#include "Core/Cleanup/PackageTexts.h"
#include "Platform/Kernel/ContentFile.h"

using namespace AppsScannerCommon;

namespace {
// Folders the desktop and many apps share: a name that equals one of them names no app's own.
const QStringList& sharedFolders() {
    // Entries must be in lower case, because the lookup lowers only the app's name before
    // comparing.
    static const QStringList names = {"applications",
                                      "autostart",
                                      "fonts",
                                      "icons",
                                      "themes",
                                      "trash",
                                      "keyrings",
                                      "flatpak",
                                      "systemd",
                                      "rurodida",
                                      "mime",
                                      "menus",
                                      "sounds",
                                      "backgrounds",
                                      "dbus-1",
                                      "gtk-2.0",
                                      "gtk-3.0",
                                      "gtk-4.0",
                                      "dconf",
                                      "pulse",
                                      "pipewire",
                                      "wireplumber",
                                      "gvfs-metadata",
                                      "desktop-directories",
                                      "environment.d",
                                      "fontconfig",
                                      "session",
                                      "recently-used.xbel",
                                      "user-dirs.dirs",
                                      "xdg-desktop-portal",
                                      "containers",
                                      "nautilus-python",
                                      "kxmlgui5",
                                      "color-schemes",
                                      "plasma",
                                      "kservices5",
                                      "mimeapps.list",
                                      "app",
                                      "bin",
                                      "lib"};
    return names;
}
} // namespace

bool AppsScanner::isLeftoverName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.startsWith('.') ||
        name.contains('/') || name.contains(QChar(0)))
        return false;
    // An app called Plasma is looked up as plasma, found in the list and refused, so the desktop's
    // own folder is not offered on the strength of that name.
    return !sharedFolders().contains(name.toLower());
}

QList<AppsScanner::Candidate> AppsScanner::leftoverPlaces(const InstalledApp& app) const {
    QList<Candidate> out;
    const QString id = app.bundleID;
    // Without a reverse-DNS ID there are no candidates at all, not even by name, and uninstall()
    // then accepts no leftovers for the app.
    if (!PackageTexts::isReverseDns(id)) return out;
    const bool nameOk = isLeftoverName(app.name);
    const auto add = [&](const QString& folder, const QString& child, const char* kind, bool exact) {
        // Only folders of the user's own: an XDG folder pointed elsewhere is not searched.
        if (child.isEmpty() || !isInside(folder, m_o.home)) return;
        const QString path = QDir::cleanPath(folder) + "/" + child;
        // The first candidate for a path wins. When name and ID are equal, the ID's entry, marked
        // exact, is already there and the looser one is dropped, so each ID line below has to come
        // before its name line.
        for (const Candidate& c : out)
            if (c.path == path) return;
        out.append({path, QString::fromLatin1(kind), exact});
    };
    // An unusable name becomes an empty string, which add() skips, so the lines below need no test
    // of their own.
    const QString name = nameOk ? app.name : QString();
    add(m_o.dataHome, id, "App data", true);
    add(m_o.dataHome, name, "App data", false);
    add(m_o.cacheHome, id, "Cache", true);
    add(m_o.cacheHome, name, "Cache", false);
    add(m_o.configHome, id, "Settings", true);
    add(m_o.home + "/.var/app", id, "Sandbox container", true);
    add(m_o.stateHome, id, "Window state", true);
    add(m_o.stateHome, name, "Logs", false);
    add(m_o.configHome + "/autostart", id + ".desktop", "Background item", true);
    return out;
}

QList<Leftover> AppsScanner::leftovers(const InstalledApp& app) const {
    QList<Leftover> out;
    for (const Candidate& c : leftoverPlaces(app)) {
        if (!Platform::existsNoFollow(native(c.path))) continue;
        // Without a sizeOf callback the size is given as 0, which then means unmeasured rather
        // than empty.
        out.append({c.path, c.kind, m_o.sizeOf ? m_o.sizeOf(c.path) : 0, c.exact});
    }
    return out;
}
