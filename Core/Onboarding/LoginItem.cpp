/*
 * Keeps the open-at-login switch as a desktop entry in the autostart folder, with no other record
 * of it. Both isEnabled() and setEnabled() first ask placeAt() what stands at the path, and go on
 * to read, replace or remove it only if that is acceptable.
 */
#include "Core/Onboarding/LoginItem.h"

#include "Core/SystemTools/StartupFiles.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Desktop/SchemeHandler.h"
#include "Platform/Kernel/PathBytes.h"
#include "Platform/Kernel/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace {
enum class Place { missing, regular, other };

Place placeAt(const QString& path) {
    struct stat st {};
    // lstat() does not follow a link, so a link counts as other even when it leads to a regular
    // file. Errors besides ENOENT, such as a folder that may not be searched, also count as other,
    // which makes setEnabled() refuse.
    if (::lstat(Platform::PathBytes::toBytes(path).constData(), &st) != 0)
        return errno == ENOENT ? Place::missing : Place::other;
    return S_ISREG(st.st_mode) ? Place::regular : Place::other;
}
} // namespace

QString LoginItem::entryPath() {
    return Platform::xdgHome(Platform::XdgBase::config) + "/autostart/rurodida.desktop";
}

QString LoginItem::entryText(const QString& executable) {
    // The same entry the desktop opens our links with; at login no link is passed.
    return SchemeHandler::desktopEntry(executable) + "X-GNOME-Autostart-enabled=true\n";
}

bool LoginItem::isEnabled(const QString& executable, const QString& path) {
    if (placeAt(path) != Place::regular) return false;
    const auto job = StartupFiles::read(path);
    // An entry that starts a different path, such as another copy of the program, reads as off.
    return job && !job->disabled && !job->arguments.isEmpty() && job->arguments.first() == executable;
}

bool LoginItem::setEnabled(const QString& executable, bool on, const QString& path) {
    const Place place = placeAt(path);
    if (place == Place::other) return false;
    // Already absent is success, so switching off twice returns true both times.
    if (!on) return place == Place::missing || Platform::removeFile(path);
    Platform::makeFolders(QFileInfo(path).absolutePath());
    return Platform::replaceFile(path, entryText(executable).toUtf8());
}
