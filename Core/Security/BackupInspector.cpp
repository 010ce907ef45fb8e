/*
 * Gathers one backup status from several sources and turns it into advice. The status function
 * asks tmutil for destinations, lets the preferences add the automatic flag and a date, and turns
 * to Déjà Dup's settings only when tmutil named no destination. Tools and preferences are reached
 * through the options' functions, so the parsers work on plain text and maps. The judgement, the
 * destination line and the drive advice are computed from their arguments alone and run no tool.
 */
#include "Core/Security/BackupInspector.h"

#include "Core/Base/Fmt.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Tools/ToolPaths.h"

#include <QHash>
#include <algorithm>

namespace {
BackupInspector::Options withDefaults(BackupInspector::Options o) {
    // This must come before the default for run is filled in: whether the caller gave a runner
    // decides which answer hasTool gets.
    if (!o.hasTool) {
        if (o.run)
            o.hasTool = [](const QString&) { return true; };
        else
            o.hasTool = &Platform::hasTool;
    }
    if (!o.run)
        o.run = [](const QString& path, const QStringList& args, bool withErrors, int seconds) {
            return Platform::runTool(Platform::toolPath(path), args,
                                     withErrors ? Platform::ToolOutput::merged
                                                : Platform::ToolOutput::standardOutput,
                                     seconds * 1000);
        };
    // With no preferences, status skips applyPreferences, and the date has to come from a tool.
    if (!o.timeMachinePreferences) o.timeMachinePreferences = [] { return std::optional<QVariantMap>(); };
    return o;
}

QString trimBlanks(const QString& s) {
    int a = 0, b = int(s.size());
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return s.mid(a, b - a);
}

// Déjà Dup keeps its state in its settings schema; without the schema, nothing is set up here.
void readDejaDup(const BackupInspector::Options& o, BackupStatus& s) {
    // A missing tool, an incomplete run and a non-zero exit code all give none, so callers see one
    // kind of failure.
    auto get = [&](const QString& schema, const QString& key) -> std::optional<QString> {
        const QString gsettings = QStringLiteral("/usr/bin/gsettings");
        if (!o.hasTool(gsettings)) return std::nullopt;
        const Platform::ToolResult r = o.run(gsettings, {"get", schema, key}, false, 20);
        if (!r.complete() || r.exitCode != 0) return std::nullopt;
        return r.output.trimmed();
    };
    const QString schema = QStringLiteral("org.gnome.DejaDup");
    const std::optional<QString> last = get(schema, "last-backup");
    if (!last) return;
    // Set before the date is checked, so the flag can be true while configured stays false. Any
    // answer but a plain true counts as off.
    s.autoBackup = get(schema, "periodic").value_or(QString()) == QLatin1String("true");
    const QString when = BackupInspector::gvariantString(*last).value_or(QString());
    const QDateTime date = QDateTime::fromString(when, Qt::ISODateWithMs);
    if (when.isEmpty() || !date.isValid()) return; // the schema's defaults alone prove nothing
    s.lastBackup = date;
    const QString backend =
        BackupInspector::gvariantString(get(schema, "backend").value_or(QString())).value_or(QString());
    // Reads from a child schema, such as org.gnome.DejaDup.Drive for "Drive". A failed read or a
    // value that is no string becomes empty text.
    auto text = [&](const char* sub, const char* key) {
        return BackupInspector::gvariantString(get(schema + '.' + sub, key).value_or(QString()))
            .value_or(QString());
    };
    BackupStatus::Destination d;
    d.kind = backend;
    if (backend == QLatin1String("drive")) {
        d.name = text("Drive", "name");
        d.mount = text("Drive", "folder");
    } else if (backend == QLatin1String("local")) {
        d.mount = text("Local", "folder");
        // A local backup has no name of its own, so its folder serves as both name and mount.
        d.name = d.mount;
    } else if (backend == QLatin1String("remote")) {
        d.name = text("Remote", "uri");
        d.mount = text("Remote", "folder");
    }
    if (d.name.isEmpty()) d.name = backend.isEmpty() ? QStringLiteral("Backups") : backend;
    s.destinations.append(d);
    s.configured = true;
}
} // namespace

QList<BackupStatus::Destination> BackupInspector::parseDestinations(const QString& listing) {
    QList<BackupStatus::Destination> out;
    QHash<QString, QString> block;
    // Runs at each block boundary; clearing the block keeps one destination's values from leaking
    // into the next.
    auto close = [&] {
        if (block.contains("Name"))
            out.append({block.value("Name"), block.value("Kind"), block.value("Mount Point")});
        block.clear();
    };
    for (const QString& line : listing.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("=====")) || line.startsWith(QLatin1String("> "))) {
            close();
            if (line.startsWith(QLatin1String("> "))) continue;
        }
        // Leading colons are skipped so that the first colon after them separates key from value.
        // "Mount Point : /a:b" gives the key "Mount Point" and the value "/a:b", since later
        // colons stay in the value.
        int start = 0;
        while (start < line.size() && line[start] == ':')
            ++start;
        const int colon = line.indexOf(':', start);
        if (colon < 0) continue;
        const QString rest = line.mid(colon + 1);
        if (rest.isEmpty()) continue;
        block.insert(trimBlanks(line.mid(start, colon - start)), trimBlanks(rest));
    }
    // No boundary line follows the last block, so it is closed here.
    close();
    return out;
}

void BackupInspector::applyPreferences(const QVariantMap& prefs, BackupStatus& s) {
    // The type is checked as well as the value, because toBool would also accept a number or a
    // text.
    s.autoBackup =
        prefs.value("AutoBackup").typeId() == QMetaType::Bool && prefs.value("AutoBackup").toBool();
    const QVariant destinations = prefs.value("Destinations");
    if (destinations.typeId() != QMetaType::QVariantList) return;
    const QVariantList list = destinations.toList();
    // One entry that is no map gives up the whole list, leaving any earlier lastBackup as it was.
    for (const QVariant& d : list)
        if (d.typeId() != QMetaType::QVariantMap) return;
    QList<QDateTime> dates;
    for (const QVariant& d : list) {
        const QVariant snaps = d.toMap().value("SnapshotDates");
        if (snaps.typeId() != QMetaType::QVariantList) continue;
        QList<QDateTime> these;
        bool allDates = true;
        for (const QVariant& v : snaps.toList()) {
            allDates = allDates && v.typeId() == QMetaType::QDateTime;
            these << v.toDateTime();
        }
        // A list holding anything but dates is dropped whole, while the other destinations' dates
        // still count.
        if (allDates) dates << these;
    }
    for (const QVariant& d : list) {
        const QVariant ref = d.toMap().value("ReferenceLocalSnapshotDate");
        if (ref.typeId() == QMetaType::QDateTime) dates << ref.toDateTime();
    }
    // The check for empty is needed: max_element would then return the end iterator, which must
    // not be dereferenced.
    if (!dates.isEmpty()) s.lastBackup = *std::max_element(dates.begin(), dates.end());
}

std::optional<QDateTime> BackupInspector::parseLatestBackup(const QString& output) {
    QString name = output.trimmed().section('/', -1);
    const int dot = name.lastIndexOf('.');
    if (dot >= 0) name.truncate(dot);
    // QDateTime's own format parser reads digits the same in every locale, in local time.
    const QDateTime d = QDateTime::fromString(name, QStringLiteral("yyyy-MM-dd-HHmmss"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

std::optional<QString> BackupInspector::gvariantString(const QString& output) {
    const QString t = output.trimmed();
    // The length check keeps a lone quote from passing as both opening and closing. Unquoted
    // values such as true give none.
    if (t.size() < 2 || (t[0] != '\'' && t[0] != '"') || t.back() != t[0]) return std::nullopt;
    QString out;
    for (int i = 1; i < t.size() - 1; ++i) {
        // Drops the backslash and keeps the next character, so 'it\'s' reads as it's. The bound
        // stops the skip from landing on the closing quote.
        if (t[i] == '\\' && i + 1 < t.size() - 1) ++i;
        out += t[i];
    }
    return out;
}

BackupStatus BackupInspector::status(const Options& given) {
    const Options o = withDefaults(given);
    BackupStatus s;
    const QString tmutil = QStringLiteral("/usr/bin/tmutil");
    const bool hasTmutil = o.hasTool(tmutil);
    if (hasTmutil) s.destinations = parseDestinations(o.run(tmutil, {"destinationinfo"}, true, 20).output);
    s.configured = !s.destinations.isEmpty();
    if (const std::optional<QVariantMap> prefs = o.timeMachinePreferences()) applyPreferences(*prefs, s);
    // Asked only when the preferences gave no date, which saves a tool run that may block for up
    // to 15 seconds.
    if (!s.lastBackup && s.configured && hasTmutil)
        s.lastBackup = parseLatestBackup(o.run(tmutil, {"latestbackup"}, false, 15).output);
    if (!s.configured) readDejaDup(o, s);
    return s;
}

// Must stay in ascending order, because recommendedDrive takes the first size that fits.
QList<double> BackupInspector::driveSizes() {
    return {500e9, 1e12, 2e12, 4e12, 5e12, 8e12, 12e12, 16e12, 20e12};
}

// Twice the used bytes, at least 500e9, rounded up to a listed size: 300e9 used needs 600e9 and
// gives 1e12. Beyond the largest size the need itself is returned, so 11e12 used gives 22e12.
double BackupInspector::recommendedDrive(double used) {
    const double need = std::max(500e9, 2 * used);
    for (double size : driveSizes())
        if (size >= need) return size;
    return need;
}

bool BackupInspector::bigEnough(double total, double recommended) {
    return total >= 0.9 * recommended;
}

QList<BackupInspector::Folder> BackupInspector::folders() {
    using Platform::UserDir, Platform::userFolder;
    return {{"Documents", "doc.fill", userFolder(UserDir::documents)},
            {"Desktop", "menubar.dock.rectangle", userFolder(UserDir::desktop)},
            {"Pictures & Photos", "photo.fill", userFolder(UserDir::pictures)},
            {"Movies", "film.fill", userFolder(UserDir::videos)},
            {"Music", "music.note", userFolder(UserDir::music)},
            {"Downloads", "arrow.down.circle.fill", userFolder(UserDir::downloads)}};
}

BackupInspector::Judgement BackupInspector::judge(const std::optional<BackupStatus>& s,
                                                  const QDateTime& now) {
    if (!s) return Judgement::loading;
    if (!s->configured) return Judgement::none;
    // 604800 seconds are seven days, and exactly seven days still counts as good.
    if (s->lastBackup && s->lastBackup->secsTo(now) <= 604800) return Judgement::good;
    // Also reached when a backup is configured but no date is known.
    return Judgement::stale;
}

QString BackupInspector::destinationLine(const BackupStatus& s, const QDateTime& now) {
    QStringList names;
    for (const BackupStatus::Destination& d : s.destinations)
        names << d.name;
    QString line = QStringLiteral("Backups \u2192 ") + names.join(QStringLiteral(", "));
    if (s.lastBackup) line += QStringLiteral(" \u00b7 last backup ") + Fmt::relativeDate(*s.lastBackup, now);
    return line;
}
