/*
 * Splits what dpkg-query, apt, flatpak and snap print into lines and then columns, and hands back
 * hashes or lists keyed by package. No tool is run here and nothing is kept between calls. A line
 * of the wrong shape is skipped, so a heading, a warning or an empty text gives fewer entries, not
 * an error. The hashes are filled with insert, so the last line for a repeated key wins. The apt,
 * flatpak and snap readers rely on the name checks further down to tell data from other lines.
 */
#include "Core/Cleanup/PackageTexts.h"

#include <QRegularExpression>

QStringList PackageTexts::dpkgQueryArgs() {
    // The doubled backslashes hand dpkg-query the escapes themselves, which it expands into tabs
    // and line ends. The column order is the one packageInfo reads by index, so the two change
    // together.
    return {
        QStringLiteral("-W"),
        QStringLiteral("-f=${Package}\\t${Version}\\t${Priority}\\t${Essential}\\t${db:Status-Status}\\n")};
}

QHash<QString, PackageTexts::PackageInfo> PackageTexts::packageInfo(const QString& text) {
    QHash<QString, PackageInfo> out;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split('\t');
        // Empty columns are kept by this split, so a blank Essential still holds its place. The
        // fifth column is optional: a line without it counts as installed.
        if (f.size() < 4 || f[0].isEmpty()) continue;
        // Removed packages whose configuration stays are listed too; they own no entries.
        if (f.size() >= 5 && !f[4].isEmpty() && f[4] != QLatin1String("installed")) continue;
        PackageInfo i;
        i.version = f[1];
        i.essential = f[3] == QLatin1String("yes") || f[2] == QLatin1String("required") ||
                      f[2] == QLatin1String("important");
        out.insert(f[0], i);
    }
    return out;
}

QStringList PackageTexts::simulatedRemovals(const QString& text) {
    QStringList out;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1String("Remv "))) continue;
        // Past the five characters of "Remv ", the name runs to the next space: "Remv vim [2:9.0]"
        // gives "vim".
        const QString pkg = line.mid(5).section(' ', 0, 0);
        if (!pkg.isEmpty() && !out.contains(pkg)) out << pkg;
    }
    return out;
}

QHash<QString, QString> PackageTexts::aptUpgradable(const QString& text) {
    // vim/stable-security 2:9.0.1378-2+deb12u1 amd64 [upgradable from: 2:9.0.1378-2]
    QHash<QString, QString> out;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        if (!line.contains(QLatin1String("[upgradable from:"))) continue;
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        if (f.size() < 2) continue;
        // "vim/stable-security" is cut to "vim"; the version in f[1] keeps its epoch.
        const QString pkg = f[0].section('/', 0, 0);
        if (isPackageName(pkg)) out.insert(pkg, f[1]);
    }
    return out;
}

namespace {
QHash<QString, QString> idColumns(const QString& text, const QString& installation) {
    QHash<QString, QString> out;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split('\t');
        if (f.isEmpty() || !PackageTexts::isReverseDns(f[0].trimmed())) continue;
        // An empty installation means no filter, which lets the two-column update list through.
        // Otherwise a line lacking the third column is dropped.
        if (!installation.isEmpty() && (f.size() < 3 || f[2].trimmed() != installation)) continue;
        out.insert(f[0].trimmed(), f.value(1).trimmed());
    }
    return out;
}
} // namespace

QHash<QString, QString> PackageTexts::flatpakUpdates(const QString& text) {
    return idColumns(text, {});
}

QHash<QString, QString> PackageTexts::flatpakInstalled(const QString& text, const QString& installation) {
    return idColumns(text, installation);
}

QHash<QString, QString> PackageTexts::snapVersions(const QString& text) {
    QHash<QString, QString> out;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        // The heading's "Name" fails isSnapName because of its capital letter.
        if (f.size() >= 2 && isSnapName(f[0])) out.insert(f[0], f[1]);
    }
    return out;
}

bool PackageTexts::isSnapName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[a-z0-9](-?[a-z0-9])*$"));
    return name.size() <= 40 && re.match(name).hasMatch();
}

QString PackageTexts::withoutEpoch(const QString& version) {
    const qsizetype colon = version.indexOf(':');
    // Only digits before the first colon count as an epoch: "1a:2" and ":2" come back unchanged.
    if (colon <= 0) return version;
    for (qsizetype i = 0; i < colon; ++i)
        if (!version.at(i).isDigit()) return version;
    return version.mid(colon + 1);
}

bool PackageTexts::isPackageName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[a-z0-9][a-z0-9+.-]+(:[a-z0-9-]+)?$"));
    return re.match(name).hasMatch();
}

bool PackageTexts::isReverseDns(const QString& id) {
    if (id.isEmpty() || id.size() > 255) return false;
    const QStringList parts = id.split('.');
    if (parts.size() < 2) return false;
    for (const QString& p : parts) {
        // A leading, trailing or doubled dot leaves an empty element and fails here; so does
        // "org.7zip.App", for its digit.
        if (p.isEmpty() || p.at(0).isDigit()) return false;
        for (const QChar c : p)
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '_' && c != '-') return false;
    }
    return true;
}
