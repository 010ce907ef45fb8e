/*
 * Gathers raw facts about the computer from sysfs, procfs, configuration files, the passwd
 * database and the crash folders, and leaves the judging to the steps. The small helpers turn a
 * Paths value into full paths and read or count what lies there, and the public functions build on
 * them. An optional result that is none means that the question could not be answered, which
 * callers must keep apart from off or zero. The functions share no variables, so they can be
 * called in any order.
 */
#include "Core/Checkup/CheckupMachine.h"

#include "Core/Checkup/CheckupSteps.h"
#include "Platform/Kernel/LinuxSystemInfo.h"
#include "Platform/Kernel/Roots.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <pwd.h>

namespace CheckupMachine {
namespace {
QString sys(const Paths& p, const QString& rel) {
    return (p.sysRoot.isEmpty() ? Platform::sysRoot() : p.sysRoot) + "/" + rel;
}
QString proc(const Paths& p, const QString& rel) {
    return (p.procRoot.isEmpty() ? Platform::procRoot() : p.procRoot) + "/" + rel;
}
QString text(const QString& path) {
    return QString::fromUtf8(Platform::readFile(path, 1 << 16));
}

// Entries one level deep whose name passes the test and whose content changed after the cut-off;
// a folder that cannot be listed gives 0, an entry without a date never counts.
int countRecent(const QString& folder, const QDateTime& cutoff,
                const std::function<bool(const QFileInfo&)>& test) {
    int n = 0;
    // Hidden and system entries are asked for so that unusual reports aren't missed. "." and ".."
    // are left out because they would count as entries themselves.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        const QDateTime m = e.lastModified();
        if (m.isValid() && m > cutoff && test(e)) ++n;
    }
    return n;
}

bool allDigits(const QString& s) {
    // An empty name would otherwise pass, as the loop would find nothing to object to.
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!c.isDigit()) return false;
    return true;
}
} // namespace

bool appleHardware(const Paths& p) {
    return Platform::isAppleHardware(p.sysRoot);
}

QString computerName(const Paths& p, const QString& hostName) {
    for (const QString& line : text(p.etc + "/machine-info").split('\n')) {
        if (!line.startsWith("PRETTY_HOSTNAME=")) continue;
        // The prefix is 16 characters long, so this keeps what follows the equals sign.
        QString v = line.mid(16).trimmed();
        // Quotes are removed only as a matching pair. The length check stops a lone quote from
        // being taken as both its own start and end.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        if (!v.isEmpty()) return v;
    }
    const QString host = hostName.isEmpty() ? QSysInfo::machineHostName() : hostName;
    return host.isEmpty() ? QStringLiteral("Computer") : host;
}

QStringList loginAccounts(const Paths& p) {
    const CheckupSteps::UidRange range = CheckupSteps::parseLoginDefs(text(p.etc + "/login.defs"));
    QStringList names;
    // Rewinds the database, so the walk starts at the first account even if something read from it
    // before. Each name is copied at once because the next getpwent call may overwrite the record.
    setpwent();
    while (const passwd* pw = getpwent())
        if (pw->pw_uid >= range.min && pw->pw_uid <= range.max) names << QString::fromLocal8Bit(pw->pw_name);
    endpwent();
    return names;
}

std::optional<Checkup::Trim> rootTrim(const Paths& p) {
    // The last mount of "/" is the one in use.
    QString source, options;
    for (const QString& line : text(proc(p, "self/mounts")).split('\n')) {
        const QStringList f = line.split(' ');
        // The fields are source, mount point, type and options: "/dev/sda2 / ext4 rw,discard 0 0"
        // gives f[0] and f[3].
        if (f.size() >= 4 && f[1] == "/") {
            source = f[0];
            options = f[3];
        }
    }
    // A root that isn't backed by a device node, such as an overlay, has no queue to look at.
    if (!source.startsWith("/dev/")) return std::nullopt;
    // Names such as those under /dev/mapper are links, and sysfs knows the device by the target's
    // name, for example dm-0. If the link can't be resolved, the name from the mount table is
    // tried.
    const QString resolved = QFileInfo(source).canonicalFilePath();
    const QString name = QFileInfo(resolved.isEmpty() ? source : resolved).fileName();
    QString device = QFileInfo(sys(p, "class/block/" + name)).canonicalFilePath();
    if (device.isEmpty()) return std::nullopt;
    // A partition's queue is its disk's, one folder up.
    if (QFileInfo::exists(device + "/partition")) device = QFileInfo(device).path();
    if (Platform::readLine(device + "/queue/rotational").trimmed() != "0") return std::nullopt;
    double maxBytes = 0;
    const bool discards =
        Platform::readNumber(device + "/queue/discard_max_bytes", &maxBytes) && maxBytes > 0;
    const bool timer = QFileInfo(p.etc + "/systemd/system/timers.target.wants/fstrim.timer").exists();
    const bool mountedWithDiscard = options.split(',').contains("discard");
    // On needs a drive that accepts discards and something that sends them, either the timer or
    // the mount option. One without the other is off.
    return discards && (timer || mountedWithDiscard) ? Checkup::Trim::on : Checkup::Trim::off;
}

int nvmeControllers(const Paths& p) {
    return int(QDir(sys(p, "class/nvme")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

Checkup::Stability stability(const Paths& p, uint uid, const QDateTime& now, double uptime) {
    Checkup::Stability s;
    s.uptime = uptime;
    // 90 days in seconds, 90 × 86400.
    const QDateTime cutoff = now.addSecs(-7776000);
    const QString backend = Platform::readLine(sys(p, "module/pstore/parameters/backend")).trimmed();
    // The kernel prints "(null)" for a text parameter that was never set, so that counts as no
    // backend.
    const bool pstore = !backend.isEmpty() && backend != "(null)";
    const bool kdump = Platform::readLine(sys(p, "kernel/kexec_crash_loaded")).trimmed() == "1";
    // Panics get a number only if one of the two collectors is active; otherwise an empty folder
    // would pass for a computer that never crashed. The crash folder is shared with app reports,
    // so here only folders named in digits count.
    if (pstore || kdump)
        s.panics = countRecent(p.pstore, cutoff, [](const QFileInfo&) { return true; }) +
                   countRecent(p.crash, cutoff,
                               [](const QFileInfo& e) { return e.isDir() && allDigits(e.fileName()); });
    // Without a collector behind the pattern, crashes leave nothing to count.
    if (Platform::readLine(proc(p, "sys/kernel/core_pattern")).startsWith('|')) {
        // Both report formats carry the user's number: "core.app.1000.x" as its third part,
        // "app.1000.crash" before the ending. The dot in front of the number in the second test
        // keeps user 21000 from matching 1000.
        const QString id = QString::number(uid);
        s.crashes = countRecent(p.coredump, cutoff,
                                [&](const QFileInfo& e) {
                                    const QStringList parts = e.fileName().split('.');
                                    return parts.size() >= 4 && parts[0] == "core" && parts[2] == id;
                                }) +
                    countRecent(p.crash, cutoff, [&](const QFileInfo& e) {
                        return e.isFile() && e.fileName().endsWith("." + id + ".crash");
                    });
    }
    return s;
}

} // namespace CheckupMachine
