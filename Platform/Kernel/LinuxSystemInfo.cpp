/*
 * Answers questions about the machine and its system from small text files under the proc and sys
 * roots. sysctlByName sends a few fixed names to particular files and turns other dotted names
 * into paths below proc's sys folder. operatingSystemVersion runs the release file, debian_version
 * and, as a last resort, the kernel release through the same parser, parseOsRelease. Facts are not
 * cached, so each call reads its sources again.
 */
#include "Platform/Kernel/LinuxSystemInfo.h"

#include "Platform/Kernel/Roots.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <sys/utsname.h>
#include <unistd.h>

namespace Platform {

namespace {
QByteArray cpuinfoField(const QByteArray& field) {
    const QByteArray text = readFile(procPath("cpuinfo"), 4 << 20);
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        // cpuinfo repeats its block for each processor, so the first match is enough. The whole
        // key is compared, which keeps "model name" apart from "model".
        if (line.left(colon).trimmed() == field) return line.mid(colon + 1).trimmed();
    }
    return {};
}

QByteArray firstLine(const QString& path) {
    return readLine(path).toUtf8();
}

// Leaves `out` untouched when there is nothing to give, so for sysctlByName's callers an empty
// file and a missing fact look the same.
bool orEmpty(const QByteArray& v, QByteArray& out) {
    if (v.isEmpty()) return false;
    out = v;
    return true;
}
} // namespace

bool sysctlByName(const QString& name, QByteArray& value) {
    if (name == QLatin1String(SysctlNames::kCpuBrand)) {
        QByteArray v = cpuinfoField("model name");
        if (v.isEmpty()) v = cpuinfoField("Model"); // ARM boards name the machine here
        return orEmpty(v, value);
    }
    if (name == QLatin1String(SysctlNames::kModel)) {
        QByteArray v = firstLine(sysPath("class/dmi/id/product_name"));
        if (v.isEmpty()) v = readFile(sysPath("firmware/devicetree/base/model"), 4096);
        // Device tree strings end in a NUL byte, which would otherwise stay in the value.
        const qsizetype nul = v.indexOf('\0');
        if (nul >= 0) v.truncate(nul);
        return orEmpty(v.trimmed(), value);
    }
    if (name == QLatin1String(SysctlNames::kCpuFrequencyMax)) {
        bool ok = false;
        const qint64 khz =
            readLine(sysPath("devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")).toLongLong(&ok);
        if (!ok || khz <= 0) return false;
        value = QByteArray::number(khz * 1000); // hertz, as the macOS fact counts
        return true;
    }
    if (name == QLatin1String(SysctlNames::kOsVersion))
        return orEmpty(firstLine(procPath("sys/kernel/osrelease")), value);
    // Linux's own names: one path component per dotted part, nothing that could climb the tree.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)+$"));
    if (!valid.match(name).hasMatch()) return false;
    QString rel = name;
    // "kernel.osrelease" becomes kernel/osrelease. Every dot turns into a slash, so an entry with
    // a dot inside one component, such as an interface called eth0.100, cannot be reached by name.
    rel.replace('.', '/');
    QByteArray v = readFile(procPath("sys/" + rel), 64 * 1024);
    while (v.endsWith('\n'))
        v.chop(1);
    return orEmpty(v, value);
}

OperatingSystemVersion parseOsRelease(const QByteArray& text) {
    OperatingSystemVersion v;
    QString versionId;
    for (const QByteArray& raw : text.split('\n')) {
        const qsizetype eq = raw.indexOf('=');
        if (eq <= 0) continue;
        const QByteArray key = raw.left(eq).trimmed();
        QString val = QString::fromUtf8(raw.mid(eq + 1).trimmed());
        // Quotes go only as a matching pair; the size test keeps a lone quote from counting as
        // both ends.
        if (val.size() >= 2 && (val.startsWith('"') || val.startsWith('\'')) && val.endsWith(val[0]))
            val = val.mid(1, val.size() - 2);
        if (key == "NAME") v.name = val;
        if (key == "VERSION_ID") versionId = val;
    }
    // Anchored at the start only, so trailing text is ignored: "6.1.0-18-amd64" gives 6, 1 and 0.
    // The parts stay text, so "22.04" keeps its minor number as "04". With no leading digit all
    // three stay empty.
    static const QRegularExpression digits(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const auto m = digits.match(versionId);
    if (m.hasMatch()) {
        v.major = m.captured(1);
        v.minor = m.captured(2);
        v.patch = m.captured(3);
    }
    return v;
}

OperatingSystemVersion operatingSystemVersion() {
    // The release files of one system sit side by side: a moved os-release brings its
    // debian_version along.
    const QString path = qEnvironmentVariable("RURODIDA_OSRELEASE");
    QString etc = QStringLiteral("/etc");
    QByteArray text;
    if (!path.isEmpty()) {
        text = readFile(path, 64 * 1024);
        etc = QFileInfo(path).absolutePath();
    } else {
        text = readFile(QStringLiteral("/etc/os-release"), 64 * 1024);
        if (text.isEmpty()) text = readFile(QStringLiteral("/usr/lib/os-release"), 64 * 1024);
    }
    OperatingSystemVersion v = parseOsRelease(text);
    // Done before the kernel fallback below, so debian_version is compared with the release's own
    // major number and not with a kernel's.
    refineWithPointRelease(v, readFile(etc + "/debian_version", 4096));
    if (v.name.isEmpty()) v.name = QStringLiteral("Linux");
    if (v.major.isEmpty()) {
        // Without a release file the kernel's own version is the best version there is.
        utsname u{};
        if (uname(&u) == 0) {
            OperatingSystemVersion k = parseOsRelease(QByteArray("VERSION_ID=") + u.release);
            v.major = k.major;
            v.minor = k.minor;
            v.patch = k.patch;
        }
    }
    return v;
}

void refineWithPointRelease(OperatingSystemVersion& v, const QByteArray& debianVersion) {
    // Debian's os-release names the major release only ("12"); its point release ("12.11") is in
    // debian_version. That file is taken only where it refines a bare major number into the same
    // one: a testing system writes a code name there ("trixie/sid"), and derivatives keep Debian's
    // numbers in it beside their own release.
    if (v.major.isEmpty() || !v.minor.isEmpty()) return;
    // Dressed as a VERSION_ID line to reuse the parser: "12.11" gives major 12 and minor 11, while
    // "trixie/sid" gives no major and fails the comparison.
    const OperatingSystemVersion d = parseOsRelease("VERSION_ID=" + debianVersion.trimmed());
    if (d.major != v.major || d.minor.isEmpty()) return;
    v.minor = d.minor;
    v.patch = d.patch;
}

bool isAppleHardware(const QString& sysRoot) {
    // The parameter hides the function of the same name, hence the qualified call.
    const QString root = sysRoot.isEmpty() ? Platform::sysRoot() : sysRoot;
    return readLine(root + "/class/dmi/id/sys_vendor").trimmed() == QLatin1String("Apple Inc.");
}

bool uptimeSeconds(double& seconds) {
    const QByteArray text = readFile(procPath("uptime"), 4096);
    bool ok = false;
    // The file holds two numbers; the first is the time since boot.
    const double v = text.simplified().split(' ').value(0).toDouble(&ok);
    if (!ok || v < 0) return false;
    seconds = v;
    return true;
}

int physicalCpuCount() {
    const QString base = sysPath("devices/system/cpu");
    const QStringList cpus =
        QDir(base).entryList({QStringLiteral("cpu[0-9]*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    QSet<QString> cores;
    for (const QString& cpu : cpus) {
        const QString dir = base + "/" + cpu;
        // A processor that cannot be switched off may have no `online` file, so only an explicit
        // "0" excludes one.
        if (readLine(dir + "/online") == QLatin1String("0")) continue;
        const QString package = readLine(dir + "/topology/physical_package_id");
        const QString core = readLine(dir + "/topology/core_id");
        if (package.isEmpty() || core.isEmpty()) continue;
        // Core numbers repeat between packages and dies, so all three form the key. Hardware
        // threads of one core share it: four processors with core ids 0, 0, 1, 1 in one package
        // count as 2.
        cores.insert(package + "/" + readLine(dir + "/topology/die_id") + "/" + core);
    }
    return int(cores.size());
}

int activeProcessorCount() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

} // namespace Platform
