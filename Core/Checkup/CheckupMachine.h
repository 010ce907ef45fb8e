#pragma once
// The checkup's readings of this computer that no other engine makes: the maker, the name, the
// login accounts, TRIM of the startup drive, and the kept crash and panic reports. Every file
// and folder read is named here, so tests point them at fixture trees.
#include "Core/Checkup/CheckupSources.h"

#include <QStringList>

namespace CheckupMachine {

struct Paths {
    QString sysRoot;  // empty: Platform::sysRoot()
    QString procRoot; // empty: Platform::procRoot()
    QString etc = QStringLiteral("/etc");
    QString pstore = QStringLiteral("/var/lib/systemd/pstore");
    QString crash = QStringLiteral("/var/crash");
    QString coredump = QStringLiteral("/var/lib/systemd/coredump");
};

// DMI names the machine's maker "Apple Inc.".
bool appleHardware(const Paths& p = {});
// PRETTY_HOSTNAME of machine-info, else the host name, else "Computer".
QString computerName(const Paths& p = {}, const QString& hostName = {});
// The passwd database's accounts in the UID range of login.defs.
QStringList loginAccounts(const Paths& p = {});
// The startup volume's drive: none for a spinning disk or one that cannot be found.
std::optional<Checkup::Trim> rootTrim(const Paths& p = {});
// NVMe controllers the kernel lists, readable or not.
int nvmeControllers(const Paths& p = {});
// Panics and the user's crashes of the 90 days before `now`, each none when nothing on this
// computer collects them; the uptime as given.
Checkup::Stability stability(const Paths& p, uint uid, const QDateTime& now, double uptime);

} // namespace CheckupMachine
