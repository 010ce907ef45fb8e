/*
 * Answers single questions about disk encryption, firewall, Secure Boot and package signatures
 * from kernel files, configuration and tool output. Roots and probes come in as parameters, so the
 * readers can be pointed at another directory tree. An optional result is none when the evidence
 * is missing, which callers show as unknown, so a new early return must choose between false and
 * none with care. The text parsers, rulesetDropsInput, sourceLineUnsigned and clamVersion, touch
 * no files and work on what they are handed.
 */
#include "Core/Security/SecurityReaders.h"

#include "Platform/Kernel/LinuxVolumes.h"
#include "Platform/Kernel/Roots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {
// "M:m" of the device "/" is mounted from, by the block special file the mount names, else by
// the numbers mountinfo gives when the kernel has that block device.
QString rootDevice(const QString& procRoot, const QString& sysRoot) {
    // Stays empty when no mount on "/" leads to a block device, which rootEncrypted reports as
    // none.
    QString device;
    for (const Platform::MountEntry& m :
         Platform::parseMountInfo(Platform::readFile(procRoot + "/self/mountinfo"))) {
        if (m.mountPoint != QLatin1String("/")) continue;
        struct stat st {};
        // The device file comes first because some filesystems, btrfs among them, show in
        // mountinfo a number that belongs to no block device. A source whose file has major 8 and
        // minor 2 gives "8:2".
        if (m.source.startsWith('/') && ::stat(QFile::encodeName(m.source).constData(), &st) == 0 &&
            S_ISBLK(st.st_mode))
            device = QString::number(major(st.st_rdev)) + ':' + QString::number(minor(st.st_rdev));
        else if (QFileInfo::exists(sysRoot + "/dev/block/" + m.devNumber))
            device = m.devNumber;
        else
            device.clear(); // the last mount on "/" is the one in effect
    }
    return device;
}

// Walks down from a device to those it is built on. For a logical volume on an encrypted
// partition, the volume's own uuid does not match, but the device under its slaves folder has one
// starting with "CRYPT-", so the answer is true.
bool cryptBelow(const QString& dir, int depth) {
    // Levels 0 to 8 are examined; the limit ends the recursion even if the links form a loop.
    if (depth > 8) return false;
    if (Platform::readLine(dir + "/dm/uuid").startsWith(QLatin1String("CRYPT-"))) return true;
    const QStringList slaves = QDir(dir + "/slaves").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& s : slaves)
        if (cryptBelow(dir + "/slaves/" + s, depth + 1)) return true;
    return false;
}

bool trueText(const QString& v) {
    const QString t = v.trimmed().toLower();
    return t == "1" || t == "true" || t == "yes" || t == "on";
}
} // namespace

std::optional<bool> SecurityReaders::rootEncrypted(const QString& procRoot, const QString& sysRoot) {
    const QString device = rootDevice(procRoot, sysRoot);
    if (device.isEmpty()) return std::nullopt;
    const QString dir = sysRoot + "/dev/block/" + device;
    // Without the device's folder in sysfs nothing can be followed, so the answer is none instead
    // of "not encrypted".
    if (!QFileInfo(dir).isDir()) return std::nullopt;
    return cryptBelow(dir, 0);
}

bool SecurityReaders::rulesetDropsInput(const QByteArray& json) {
    // Text that is not JSON yields an empty array, and the result is then false.
    const QJsonArray items = QJsonDocument::fromJson(json).object().value("nftables").toArray();
    QSet<QString> inputChains;
    // Chain names repeat between tables, so family and table are part of the key:
    // "inet/filter/input" and "ip/filter/input" are different chains.
    auto key = [](const QJsonObject& o, const QString& name) {
        return o.value("family").toString() + '/' + o.value("table").toString() + '/' + name;
    };
    for (const QJsonValue& v : items) {
        const QJsonObject chain = v.toObject().value("chain").toObject();
        // Items of other kinds have no chain object, so their hook is empty and they drop out
        // here.
        if (chain.value("hook").toString() != "input") continue;
        if (chain.value("policy").toString() == "drop") return true;
        inputChains.insert(key(chain, chain.value("name").toString()));
    }
    // A chain that accepts by default but ends in an unconditional drop or reject.
    QHash<QString, QJsonArray> lastRule;
    // A second pass, since it needs the set of input chains complete. Each rule overwrites the one
    // before it, which leaves the last rule listed for every chain.
    for (const QJsonValue& v : items) {
        const QJsonObject rule = v.toObject().value("rule").toObject();
        const QString k = key(rule, rule.value("chain").toString());
        if (!rule.isEmpty() && inputChains.contains(k)) lastRule[k] = rule.value("expr").toArray();
    }
    for (const QJsonArray& expr : lastRule) {
        QStringList verbs;
        for (const QJsonValue& e : expr)
            if (!e.toObject().contains("counter")) verbs << e.toObject().keys();
        // Counters are left out because they decide nothing. A counter followed by drop leaves
        // just "drop" and counts, but a match followed by drop leaves two verbs, so that rule
        // applies to some traffic only.
        if (verbs == QStringList{"drop"} || verbs == QStringList{"reject"}) return true;
    }
    return false;
}

std::optional<bool> SecurityReaders::firewallOn(const Security::Options& o) {
    // Separates "no firewall" from "could not find out": it turns true once a unit state or the
    // ruleset was actually obtained.
    bool asked = false;
    for (const char* unit :
         {"ufw.service", "firewalld.service", "nftables.service", "netfilter-persistent.service"}) {
        const std::optional<QString> state = o.unitState(QString::fromLatin1(unit));
        if (!state) continue;
        asked = true;
        // An active unit other than ufw settles the answer at once. For ufw the configuration must
        // also say enabled, as in ENABLED=yes; if not, the remaining units are still tried.
        if (*state != QLatin1String("active")) continue;
        if (qstrcmp(unit, "ufw.service") != 0) return true;
        // The ufw unit runs once at boot whether or not the firewall is enabled.
        for (const QByteArray& line : Platform::readFile(o.etcRoot + "/ufw/ufw.conf").split('\n'))
            if (line.trimmed().startsWith("ENABLED=") &&
                trueText(QString::fromUtf8(line.trimmed().mid(8)).remove('"')))
                return true;
    }
    // Listing the ruleset needs root. It can turn up a firewall loaded without any of the services
    // above, and a failed call leaves the answer as it was.
    if (o.isRoot()) {
        const Platform::ToolResult r = o.run(QStringLiteral("/usr/sbin/nft"), {"-j", "list", "ruleset"});
        if (r.complete() && r.exitCode == 0) {
            if (rulesetDropsInput(r.output.toUtf8())) return true;
            asked = true;
        }
    }
    if (!asked) return std::nullopt;
    return false;
}

std::optional<bool> SecurityReaders::secureBootOn(const QString& sysRoot) {
    const QString vars = sysRoot + "/firmware/efi/efivars";
    // Without this folder the system was not started through UEFI or does not expose its
    // variables, so there is no answer.
    if (!QFileInfo(vars).isDir()) return std::nullopt;
    const QString file = vars + "/SecureBoot-8be4df61-93ca-11d2-aa0d-00e098032b8c";
    if (!QFileInfo::exists(file)) return false; // UEFI without Secure Boot
    // Four attribute bytes, then the one-byte value.
    const QByteArray bytes = Platform::readFile(file, 64);
    // The value is the fifth byte, so a shorter read holds none. The bytes 06 00 00 00 01 give
    // true.
    if (bytes.size() < 5) return std::nullopt;
    return bytes.back() == 1;
}

bool SecurityReaders::sourceLineUnsigned(const QString& raw, bool deb822) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith('#')) return false;
    // In this form each option has its own line, such as "Trusted: yes". Field names are matched
    // in lower case.
    if (deb822) {
        const int colon = line.indexOf(':');
        if (colon < 0) return false;
        const QString field = line.left(colon).trimmed().toLower();
        return (field == "trusted" || field == "allow-insecure") && trueText(line.mid(colon + 1));
    }
    const int open = line.indexOf('['), close = line.indexOf(']');
    // Also covers a missing closing bracket, since its index is then -1. In "deb [arch=amd64
    // trusted=yes] ..." the options are split at spaces and the second one makes the line
    // unsigned.
    if (open < 0 || close < open) return false;
    for (const QString& opt : line.mid(open + 1, close - open - 1).split(' ', Qt::SkipEmptyParts)) {
        const QString name = opt.section('=', 0, 0).toLower();
        if ((name == "trusted" || name == "allow-insecure") && trueText(opt.section('=', 1))) return true;
    }
    return false;
}

std::optional<bool> SecurityReaders::packagesVerified(const QString& etcRoot, const QString& aptConfig) {
    const QString apt = etcRoot + "/apt";
    const bool haveSources = QFileInfo(apt).isDir();
    // Definite findings come before the test for missing evidence. One setting or source line that
    // turns the check off gives false even when the rest could not be read.
    for (const auto& [key, value] : Security::parseAptConfig(aptConfig))
        if ((key.contains("AllowUnauthenticated") || key.contains("AllowInsecureRepositories") ||
             key.contains("AllowDowngradeToInsecureRepositories")) &&
            trueText(value))
            return false;
    QStringList files{apt + "/sources.list"};
    const QDir parts(apt + "/sources.list.d");
    for (const QString& f : parts.entryList({"*.list", "*.sources"}, QDir::Files, QDir::Name))
        files << parts.filePath(f);
    for (const QString& file : files) {
        // The ending selects the syntax for the whole file, so sources.list is read in the
        // one-line form.
        const bool deb822 = file.endsWith(".sources");
        for (const QByteArray& line : Platform::readFile(file).split('\n'))
            if (sourceLineUnsigned(QString::fromUtf8(line), deb822)) return false;
    }
    // Finding nothing wrong counts as true only if there was both an apt folder and a dump to look
    // at.
    if (!haveSources || aptConfig.trimmed().isEmpty()) return std::nullopt;
    return true;
}

QString SecurityReaders::clamVersion(const QString& output) {
    // Only the first line is used. "ClamAV 1.0.3/27000/Mon" loses its seven-character prefix and
    // everything from the first slash, leaving "1.0.3".
    const QString line = output.trimmed().section('\n', 0, 0);
    if (!line.startsWith(QLatin1String("ClamAV "))) return {};
    return line.mid(7).section('/', 0, 0).trimmed();
}
