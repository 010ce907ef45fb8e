/*
 * Scans for threats and moves one confirmed finding at a time to the Trash. scan() stores each
 * finding with the file type seen at that moment. requestRemove() fills m_pending and has the size
 * measured, and the question gets its text once the size is in. confirmRemove() compares the path
 * with the scan again, moves it, and has the finding's user unit stopped before finishRemoval()
 * drops the row. Slow work runs on pool threads with copied data and posts its results back to the
 * main thread.
 */
#include "ThreatPageModel.h"
#include "Core/Base/Fmt.h"

#include "Core/Base/FileName.h"
#include "Core/Base/SerialQueue.h"
#include "Core/Base/Settings.h"
#include "Core/Security/ThreatCheck.h"
#include "Core/Storage/SpaceHogs.h"
#include "Core/Storage/StorageActions.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Tools/ToolPaths.h"
#include "Views/Components/FileHandoff.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QThreadPool>
#include <QUrl>
#include <sys/stat.h>

namespace {
const QString kRestartHint =
    QStringLiteral("Moved to the Trash. Restart your computer to make sure it's no longer running.");
const QString kSystemctl = QStringLiteral("/usr/bin/systemctl");

QString failureText(bool noTrash = false) {
    const StorageActions::Alert a = StorageActions::failureReport(noTrash);
    return a.title + ' ' + a.text;
}
} // namespace

ThreatPageModel::ThreatPageModel(QObject* parent)
    : ThreatPageModel(Options{[] { return ThreatCheck::run(); },
                              [](const QString& path, const QStringList& args) {
                                  return Platform::runTool(Platform::toolPath(path), args,
                                                           Platform::ToolOutput::discard, 20000);
                              },
                              &SpaceHogs::size, Platform::homeFolder(),
                              QFileInfo(QStringLiteral("/usr/bin/clamscan")).isExecutable(),
                              Settings::shared().boolean(QLatin1String(SettingKey::autoRun))},
                      parent) {}

ThreatPageModel::ThreatPageModel(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {}

QList<ThreatFinding> ThreatPageModel::rawFindings() const {
    QList<ThreatFinding> out;
    for (const Entry& e : m_entries)
        out << e.finding;
    return out;
}

QVariantList ThreatPageModel::findings() const {
    QVariantList out;
    for (const Entry& e : m_entries)
        out.append(QVariant::fromValue(e.finding));
    return out;
}

int ThreatPageModel::serious() const {
    int n = 0;
    for (const Entry& e : m_entries)
        n += e.finding.serious();
    return n;
}

QString ThreatPageModel::headline() const {
    const int s = serious();
    if (s == 0) return QStringLiteral("No adware or suspicious items found");
    return Fmt::count(s, "suspicious item") + " found";
}

QString ThreatPageModel::detailLine() const {
    const int rest = int(m_entries.size()) - serious();
    // Under a headline that counts suspicious items, "0 items to review" would read as if they
    // needed no look.
    QStringList line;
    // Of 5 entries with 2 serious ones, 3 are left to review. With serious entries only, this part
    // is left out.
    if (rest > 0 || serious() == 0) line << Fmt::count(rest, "item") + " to review.";
    if (m_options.clamInstalled) line << QStringLiteral("ClamAV is installed too.");
    return line.join(QLatin1Char(' '));
}

ThreatPageModel::Question ThreatPageModel::confirmation() const {
    // A size of -1 means requestRemove() is still measuring, so the question stays empty until
    // then.
    if (!m_pending || m_pending->size < 0) return {};
    const StorageActions::Alert a =
        StorageActions::confirmation({m_pending->entry.finding.path}, m_pending->size);
    return {a.title, a.text};
}

int ThreatPageModel::fileType(const QString& path) {
    struct stat st {};
    // lstat looks at a symbolic link itself, not at its target, so a link put in place of a folder
    // shows up as a different type. An empty path and a failed lstat both give -1.
    if (path.isEmpty() || ::lstat(FileName::toBytes(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & S_IFMT);
}

void ThreatPageModel::setMessage(const QString& m) {
    if (m_message == m) return;
    m_message = m;
    emit messageChanged();
}

void ThreatPageModel::scan() {
    m_scanning = true;
    emit scanningChanged();
    QPointer<ThreatPageModel> self(this);
    QThreadPool::globalInstance()->start([self, scan = m_options.scan] {
        QList<Entry> entries;
        // The type is read on the pool thread right after the scan; stillAsScanned() later
        // compares against it.
        for (const ThreatFinding& f : scan())
            entries.append({f, fileType(f.path)});
        SerialQueue::onMain([self, entries = std::move(entries)] {
            if (!self) return;
            self->m_entries = entries;
            self->m_scanning = false;
            self->m_scanned = true;
            emit self->findingsChanged();
            emit self->scanningChanged();
        });
    });
}

void ThreatPageModel::requestRemove(int row) {
    // One removal at a time: while m_pending is set, further requests are ignored, as are rows
    // outside the list.
    if (m_pending || row < 0 || row >= m_entries.size()) return;
    const Entry entry = m_entries[row];
    if (!entry.finding.serious() || !entry.finding.canRemove || entry.finding.path.isEmpty()) return;
    // The entry is copied, so a new scan that replaces m_entries doesn't change what the question
    // is about.
    m_pending = Pending{entry, -1};
    emit removingChanged();
    // Measuring a large folder can take long: never on the main thread.
    QPointer<ThreatPageModel> self(this);
    QThreadPool::globalInstance()->start([self, path = entry.finding.path, size = m_options.size] {
        const qint64 bytes = size(path);
        SerialQueue::onMain([self, path, bytes] {
            // While the size was measured the user may have cancelled or asked about another path;
            // a late answer then no longer matches and is dropped.
            if (!self || !self->m_pending || self->m_pending->entry.finding.path != path) return;
            // A negative size would read as still measuring and hold the question back for good,
            // so it is raised to 0.
            self->m_pending->size = std::max<qint64>(0, bytes);
            emit self->confirmationChanged();
        });
    });
}

void ThreatPageModel::cancelRemove() {
    if (!m_pending) return;
    m_pending.reset();
    emit confirmationChanged();
    emit removingChanged();
}

// The path must be absolute, have no ".." part and lie below the home folder. With home "/home/x",
// "/home/x/a" passes, while "/home/xy" fails because of the added slash. An empty home or "/"
// refuses every path, and so does an entry whose type was -1 at the scan.
bool ThreatPageModel::stillAsScanned(const Entry& e) const {
    const QString& p = e.finding.path;
    const QString home = QDir::cleanPath(m_options.home);
    if (!p.startsWith('/') || p.split('/').contains(QStringLiteral("..")) || home.isEmpty() || home == "/" ||
        !p.startsWith(home + '/'))
        return false;
    return e.type != -1 && fileType(p) == e.type;
}

void ThreatPageModel::confirmRemove() {
    if (!m_pending || m_pending->size < 0) return;
    const Entry entry = m_pending->entry;
    // With the pending entry cleared before the move, a second confirmRemove() returns at once.
    m_pending.reset();
    emit confirmationChanged();
    // What the user agreed to move must still be what the scan found there.
    const StorageActions::Result r = stillAsScanned(entry)
                                         ? StorageActions::moveToTrash({{entry.finding.path, true}})
                                         : StorageActions::Result{true, {}, {entry.finding.path}};
    // A path that failed the comparison arrives here as a Result built by hand, so it goes through
    // the same test as a real move. On failure the row stays in the list.
    if (!r.ok()) {
        setMessage(failureText(r.noTrash > 0));
        emit removingChanged();
        return;
    }
    const QString id = entry.finding.id();
    const QString unit = entry.finding.unit;
    // Without a usable unit name there is nothing to stop, and the move is already done, so the
    // row goes right away.
    if (unit.isEmpty() || !validUnitName(unit)) {
        finishRemoval(id);
        return;
    }
    QPointer<ThreatPageModel> self(this);
    QThreadPool::globalInstance()->start([self, unit, id, run = m_options.run] {
        // "--" ends the options, so the unit name is taken as a name. The reload comes after the
        // stop and makes the user manager read its unit files again. The row is removed whatever
        // the two calls return.
        run(kSystemctl, {"--user", "stop", "--", unit});
        run(kSystemctl, {"--user", "daemon-reload"});
        SerialQueue::onMain([self, id] {
            if (self) self->finishRemoval(id);
        });
    });
}

void ThreatPageModel::finishRemoval(const QString& id) {
    // The match is by id, not by row, because a scan may have replaced the list while the tools
    // ran.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& e) { return e.finding.id() == id; }),
                    m_entries.end());
    emit findingsChanged();
    emit removingChanged();
    setMessage(kRestartHint);
}

void ThreatPageModel::dismissMessage() {
    setMessage({});
}

void ThreatPageModel::reveal(const QString& path) const {
    FileHandoff::reveal(path);
}

bool ThreatPageModel::validUnitName(const QString& name) {
    static const QRegularExpression unitName(QStringLiteral("^[A-Za-z0-9:_.\\\\@-]+\\.service$"));
    // The pattern alone would accept "-x.service", which is why a leading dash is refused
    // separately.
    return !name.startsWith('-') && name.size() <= 255 && unitName.match(name).hasMatch();
}
