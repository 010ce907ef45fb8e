/*
 * Judges the computer's protection settings and returns them as display-ready rows. Run first
 * fills unset options with the real system's paths and probes, then passes each reader's answer to
 * judge(), which picks the status and wording. An answer is true for the desired state, false for
 * the other and none when it could not be read, and that distinction is kept up to the row. The
 * apt settings and the TCP tables are each read once and shared by several rows. Summarize then
 * counts the finished rows by status.
 */
#include "Core/Security/Security.h"

#include "Core/Security/BackupInspector.h"
#include "Core/Security/SecurityReaders.h"
#include "Platform/Desktop/SystemdUnits.h"
#include "Platform/Kernel/Roots.h"
#include "Platform/Tools/ToolPaths.h"

#include <cstring>
#include <unistd.h>

namespace {
using S = SecurityCheck::Status;

const QString kSharingPanel = QStringLiteral("sharing");
const QString kControlCenter = QStringLiteral("/usr/bin/gnome-control-center");

// Both wordings of one row. The "other" status differs by row, so a missing firewall can warn
// while an unencrypted disk is bad and a shared folder is only informational.
struct Texts {
    QString title;
    S goodStatus;
    QString goodValue, goodText;
    S otherStatus;
    QString otherValue, otherText;
    QString unknownText;
};

// The fix is set before the answer is looked at, so a good or unknown row carries it too. A plain
// bool also converts to the optional, and such a row can then never be unknown.
SecurityCheck judge(const Texts& t, std::optional<bool> good, const QString& fix = {}) {
    SecurityCheck c;
    c.title = t.title;
    c.fixURL = fix;
    if (!good) {
        c.status = S::unknown;
        c.value = QStringLiteral("Unknown");
        c.explanation = t.unknownText;
    } else if (*good) {
        c.status = t.goodStatus;
        c.value = t.goodValue;
        c.explanation = t.goodText;
    } else {
        c.status = t.otherStatus;
        c.value = t.otherValue;
        c.explanation = t.otherText;
    }
    return c;
}

// Fills only what the caller left unset, so a test can replace one probe and keep the rest. The
// readers call these functions without checking them, so they must be given the filled copy.
Security::Options withDefaults(Security::Options o) {
    if (o.procRoot.isEmpty()) o.procRoot = Platform::procRoot();
    if (o.sysRoot.isEmpty()) o.sysRoot = Platform::sysRoot();
    if (!o.run)
        o.run = [](const QString& path, const QStringList& args) {
            return Platform::runTool(Platform::toolPath(path), args, Platform::ToolOutput::standardOutput,
                                     20000);
        };
    if (!o.unitState) o.unitState = &Platform::systemUnitState;
    if (!o.programExists) o.programExists = &Platform::hasTool;
    if (!o.isRoot) o.isRoot = [] { return ::geteuid() == 0; };
    if (!o.backupConfigured) o.backupConfigured = [] { return BackupInspector::status().configured; };
    return o;
}

// The 16 address bytes of a /proc/net/tcp{,6} address: words of 32 bits printed in host order.
QByteArray addressBytes(const QByteArray& hex) {
    // The kernel prints each word of the address as a host integer, so copying that integer back
    // to memory restores network order. On a little-endian machine "0100007F" becomes the bytes
    // 127, 0, 0, 1. Eight digits give 4 bytes for IPv4 and 32 give 16 for IPv6.
    QByteArray out;
    for (int i = 0; i + 8 <= hex.size(); i += 8) {
        bool ok = false;
        const quint32 word = hex.mid(i, 8).toUInt(&ok, 16);
        // One unreadable word discards the whole address, and tableListens skips a row whose
        // address is empty.
        if (!ok) return {};
        char b[4];
        std::memcpy(b, &word, 4);
        out.append(b, 4);
    }
    return out;
}

// Expects bytes in network order, as addressBytes returns them. All of 127.x.x.x counts for IPv4,
// and a length other than 4 or 16 is not loopback.
bool loopback(const QByteArray& a) {
    if (a.size() == 4) return uchar(a[0]) == 127;
    if (a.size() != 16) return false;
    // Ten zero bytes begin both "::1" and an IPv4-mapped address; the next two bytes tell them
    // apart.
    const QByteArray zeros(10, '\0');
    if (!a.startsWith(zeros)) return false;
    // The lengths are given explicitly because a literal that starts with a zero byte would
    // otherwise be read as empty. The wildcard "::" ends in 0, not 1, so it counts as reachable.
    if (a.mid(10, 2) == QByteArray(2, '\0')) return a.mid(12) == QByteArray("\0\0\0\1", 4);
    return a.mid(10, 2) == "\xff\xff" && uchar(a[12]) == 127; // an IPv4-mapped loopback
}

bool tableListens(int port, const QByteArray& table) {
    const QList<QByteArray> lines = table.split('\n');
    // The first line is the column header, so an empty table or one with only a header has no
    // listener.
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].simplified().split(' ');
        // Rows are padded with spaces, hence simplified(). Field 1 is the local address and port,
        // field 3 the state, where 0A means listening; established connections on the same port
        // are passed over.
        if (f.size() < 4 || f[3] != "0A") continue;
        const int colon = f[1].indexOf(':');
        bool ok = false;
        // The port is hexadecimal, so "0016" is 22. A failed conversion gives 0, which could equal
        // a requested port 0, so ok is tested as well; toInt runs first and sets it.
        if (colon < 0 || f[1].mid(colon + 1).toInt(&ok, 16) != port || !ok) continue;
        const QByteArray addr = addressBytes(f[1].left(colon));
        if (!addr.isEmpty() && !loopback(addr)) return true;
    }
    return false;
}

// The first pair with this exact key decides. "1" and "7" are on through the number, "true"
// through the text, and "0" is off. A missing key is off rather than none, so the result always
// holds a value and the caller may dereference it.
std::optional<bool> aptValueOn(const QList<std::pair<QString, QString>>& config, const QString& key) {
    for (const auto& [k, v] : config)
        if (k == key) return v.trimmed().toInt() > 0 || v.trimmed().toLower() == "true";
    return false;
}

// One non-empty pattern that does not mention "security" is enough. A pattern ending in "-updates"
// counts, while one with "label=Debian-Security" does not, in any letter case.
bool updatesBeyondSecurity(const QList<std::pair<QString, QString>>& config) {
    for (const auto& [k, v] : config)
        if (k == QLatin1String("Unattended-Upgrade::Origins-Pattern::") && !v.trimmed().isEmpty() &&
            !v.contains(QLatin1String("security"), Qt::CaseInsensitive))
            return true;
    return false;
}
} // namespace

QList<std::pair<QString, QString>> Security::parseAptConfig(const QString& text) {
    QList<std::pair<QString, QString>> out;
    for (const QString& raw : text.split('\n')) {
        const QString line = raw.trimmed();
        const int space = line.indexOf(' ');
        // A line needs a key before its first space and must end in a quote and semicolon;
        // anything else is skipped without an error.
        if (space <= 0 || !line.endsWith(QLatin1String("\";"))) continue;
        QString value = line.mid(space + 1);
        if (!value.startsWith('"')) continue;
        // Three characters go: the opening quote and the closing quote and semicolon. The value
        // part "1"; has four characters, so one is kept, the 1.
        value = value.mid(1, value.size() - 3);
        out.append({line.left(space), value});
    }
    return out;
}

// An empty table counts as having no listener, so callers must find out for themselves whether the
// tables could be read.
bool Security::listens(int port, const QByteArray& tcp, const QByteArray& tcp6) {
    return tableListens(port, tcp) || tableListens(port, tcp6);
}

QList<SecurityCheck> Security::run(const Options& given) {
    const Options o = withDefaults(given);
    QList<SecurityCheck> out;
    const QString dash = QStringLiteral(" \u2014 ");

    out << judge(
        {"Disk encryption", S::good, "On",
         "Your files are encrypted. If your computer is stolen, nobody can read them.", S::bad, "Off",
         "Your disk isn't encrypted. Anyone with your computer can read your files. Turn it on" + dash +
             "it's free and fast on modern computers.",
         "The disk the system starts from couldn't be identified, so its encryption couldn't be read."},
        SecurityReaders::rootEncrypted(o.procRoot, o.sysRoot));

    out << judge(
        {"Firewall", S::good, "On", "Blocks unwanted incoming connections.", S::warn, "Off",
         "Recommended on public Wi-Fi (caf\u00e9s, airports). It blocks apps from accepting unwanted "
         "connections.",
         "The service manager couldn't be asked whether a firewall is running."},
        SecurityReaders::firewallOn(o));

    out << judge(
        {"Secure Boot", S::good, "On", "The firmware starts only a signed boot loader and system.", S::bad,
         "Off",
         "Any boot loader can start" + dash +
             "malware could tamper with the system before it runs. Turn Secure Boot on in the firmware "
             "setup.",
         "This computer's firmware doesn't report Secure Boot."},
        SecurityReaders::secureBootOn(o.sysRoot));

    const Platform::ToolResult dump = o.run(QStringLiteral("/usr/bin/apt-config"), {"dump"});
    // A dump that did not complete is treated as empty, so half a configuration is not judged. The
    // same text goes to the signature check below.
    const QString aptText = dump.complete() ? dump.output : QString();
    const auto config = parseAptConfig(aptText);
    const bool haveAptConfig = !config.isEmpty();

    out << judge({"Package signatures", S::good, "On",
                  "The system checks the signature of every package before installing it.", S::bad, "Off",
                  "Some packages install without a signature check. Turn the check back on to block tampered "
                  "software.",
                  "The package manager's settings couldn't be read."},
                 SecurityReaders::packagesVerified(o.etcRoot, aptText));

    // Stays none without a configuration. Otherwise both the setting and the program that carries
    // it out must be present: the setting alone installs nothing.
    std::optional<bool> security;
    if (haveAptConfig)
        security = *aptValueOn(config, "APT::Periodic::Unattended-Upgrade") &&
                   o.programExists(QStringLiteral("/usr/bin/unattended-upgrade"));
    out << judge({"Security updates install automatically", S::good, "On",
                  "Security responses and system files install automatically.", S::bad, "Off",
                  "Critical security fixes won't install on their own. Turn this on.",
                  "The package manager's update settings couldn't be read."},
                 security);

    std::optional<bool> system;
    // Builds on the row above: no answer there means none here, and off there means off here. Only
    // when security updates run do the origin patterns decide.
    if (security) system = *security && updatesBeyondSecurity(config);
    out << judge({"System updates install automatically", S::good, "On",
                  "System updates install automatically.", S::info, "Off",
                  "You'll install system updates yourself. That's fine as long as you do it regularly.",
                  "The package manager's update settings couldn't be read."},
                 system);

    // The probe gives a plain bool, so this row is either set up or not, and its unknown text
    // stays blank.
    out << judge(
        {"Backups",
         S::good,
         "Set up",
         "Your computer is being backed up.",
         S::warn,
         "Not set up",
         "You have no backup. If your SSD fails or the computer is lost, your files are gone. An external "
         "drive is all you need.",
         {}},
        o.backupConfigured());

    const QByteArray tcp = Platform::readFile(o.procRoot + "/net/tcp");
    const QByteArray tcp6 = Platform::readFile(o.procRoot + "/net/tcp6");
    // A readable table has at least its header line, so two empty reads mean no answer. One
    // readable table is enough, which covers a system without IPv6.
    const bool readable = !tcp.isEmpty() || !tcp6.isEmpty();
    // Turns the question round: true means no listener, the good answer for a sharing service. For
    // {445, 2049} a single reachable listener on either port gives false.
    auto off = [&](std::initializer_list<int> ports) -> std::optional<bool> {
        if (!readable) return std::nullopt;
        for (int p : ports)
            if (listens(p, tcp, tcp6)) return false;
        return true;
    };
    // The panel is named only when the program that shows it exists, so the row does not offer a
    // fix that cannot open.
    const QString sharingFix = o.programExists(kControlCenter) ? kSharingPanel : QString();
    const QString portsUnknown = QStringLiteral("The system's list of listening ports couldn't be read.");
    out << judge({"Remote Login (SSH)", S::good, "Off", "Nobody can log in remotely with SSH.", S::warn, "On",
                  "Others on your network can try to log in with SSH. Turn it off if you don't use it.",
                  portsUnknown},
                 off({22}), sharingFix);
    out << judge(
        {"Screen Sharing", S::good, "Off", "Screen Sharing is off.", S::warn, "On",
         "Others can view and control your screen with a password. Turn it off if you don't need it.",
         portsUnknown},
        off({5900, 3389}), sharingFix);
    out << judge({"File Sharing", S::good, "Off", "File Sharing is off.", S::info, "On",
                  "Shared folders are visible on your network.", portsUnknown},
                 off({445, 2049}), sharingFix);

    const Platform::ToolResult clam = o.run(QStringLiteral("/usr/bin/clamscan"), {"--version"});
    // Needs only that the tool started and named a version. Without one no row is added, so a
    // missing scanner lowers no count in the summary.
    const QString version = clam.started ? SecurityReaders::clamVersion(clam.output) : QString();
    if (!version.isEmpty()) {
        SecurityCheck c;
        c.title = QStringLiteral("Antivirus");
        c.status = S::good;
        c.value = 'v' + version;
        c.explanation = QStringLiteral("ClamAV is installed and can scan your files for known malware.");
        out << c;
    }
    return out;
}

Security::Summary Security::summarize(const QList<SecurityCheck>& checks) {
    Summary s;
    s.total = int(checks.size());
    for (const SecurityCheck& c : checks) {
        // Each comparison adds 0 or 1. Warn and bad share one count, so every check falls into
        // exactly one of the four and their sum equals total.
        s.passed += c.status == S::good;
        s.improve += c.status == S::warn || c.status == S::bad;
        s.optional += c.status == S::info;
        s.unknown += c.status == S::unknown;
    }
    auto n = [](int v) { return QString::number(v); };
    // Improvements come before unknowns. With two warnings, one bad and one unknown the headline
    // is "3 things to improve", and the unknown shows only in its count. An empty list gets the
    // "well protected" headline.
    if (s.improve > 0)
        s.headline = n(s.improve) + (s.improve == 1 ? " thing to improve" : " things to improve");
    else if (s.unknown > 0)
        s.headline =
            n(s.unknown) + (s.unknown == 1 ? " setting couldn't be read" : " settings couldn't be read");
    else
        s.headline = QStringLiteral("Your computer is well protected");
    // Set independently of the headline, so both can appear together.
    if (s.optional > 0)
        s.optionalLine = n(s.optional) +
                         (s.optional == 1 ? " optional setting is" : " optional settings are") +
                         " off \u2014 not a problem on " + (s.optional == 1 ? "its" : "their") + " own.";
    return s;
}
