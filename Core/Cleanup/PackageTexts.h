#pragma once
// Readers of what the package managers print, pure functions of the text: the installed
// packages, a simulated removal and the updates they offer.
#include <QHash>
#include <QString>
#include <QStringList>

namespace PackageTexts {
struct PackageInfo {
    QString version;
    bool essential = false; // Essential: yes, or priority required or important
    bool operator==(const PackageInfo&) const = default;
};
// The arguments that make dpkg-query print what packageInfo reads.
QStringList dpkgQueryArgs();
// Lines "package<TAB>version<TAB>priority<TAB>essential" → package → info.
QHash<QString, PackageInfo> packageInfo(const QString& text);
// The packages of the "Remv" lines of `apt-get -s remove`, in order.
QStringList simulatedRemovals(const QString& text);
// `apt list --upgradable`: package → the version offered.
QHash<QString, QString> aptUpgradable(const QString& text);
// `flatpak remote-ls --updates --app --columns=application,version`: id → version.
QHash<QString, QString> flatpakUpdates(const QString& text);
// `flatpak list --app --columns=application,version,installation`: id → version, per installation.
QHash<QString, QString> flatpakInstalled(const QString& text, const QString& installation);
// `snap list` (installed) or `snap refresh --list` (updates): name → version, the header skipped.
QHash<QString, QString> snapVersions(const QString& text);
// lower-case letters, digits and inner single dashes, at most 40 characters.
bool isSnapName(const QString& name);
// A Debian version without its epoch ("2:9.0" → "9.0").
QString withoutEpoch(const QString& version);
// Debian's package-name rule with an optional ":arch".
bool isPackageName(const QString& name);
// ≥ 2 dot-separated elements of [A-Za-z0-9_-], none starting with a digit, ≤ 255 characters.
bool isReverseDns(const QString& id);
} // namespace PackageTexts
