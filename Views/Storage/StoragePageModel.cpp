/*
 * Answers QML's questions about the storage screen by turning loose values into typed ones, asking
 * the storage rules, and packing the reply into strings, maps and lists. The object keeps no state
 * of its own: mode, scan state, nodes and volume come in as arguments, while settings, the home
 * folder and the free-space log are read at the time of the call. The small converters below give
 * every input a usable fallback, so a binding evaluated before its data exists still gets an
 * answer.
 */
#include "StoragePageModel.h"

#include "Core/Base/Settings.h"
#include "Core/Monitor/VolumeReader.h"
#include "Core/Storage/FreeSpaceLog.h"
#include "Core/Storage/ScanGrowth.h"
#include "Core/Storage/SpaceHogs.h"
#include "Core/Storage/StorageCrumbs.h"
#include "Core/Storage/StorageInsights.h"
#include "Core/Storage/StoragePage.h"
#include "NodeActions.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Views/Components/Sheets.h"
#include "Views/Style/ModuleFiles.h"

#include "Views/Components/FileChooser.h"
#include <QGuiApplication>
#include <QQuickWindow>

namespace {
// A raw value that names no mode becomes sunburst, so callers never handle a missing mode. Use
// isMode to find out whether the text was known.
StorageMode modeOf(const QString& raw) {
    return StorageMode::fromRawValue(raw).value_or(StorageMode::sunburst);
}
// QML hands the state over as a plain int. The range check comes before the cast, so -1 or 9
// becomes idle and the result can index the name table in stateName.
StorageScanner::State stateOf(int state) {
    return state >= StorageScanner::idle && state <= StorageScanner::cancelled ? StorageScanner::State(state)
                                                                               : StorageScanner::idle;
}
// Unset, null or foreign values become an invalid FileNode, which isNode reports as false.
FileNode nodeOf(const QVariant& v) {
    return v.canConvert<FileNode>() ? v.value<FileNode>() : FileNode();
}
// The keys are the names QML reads from each entry, so renaming one here means changing the views
// that use it.
QVariantList targetList(const QList<StoragePage::Target>& targets) {
    QVariantList out;
    for (const StoragePage::Target& t : targets)
        out << QVariantMap{{"title", t.title},         {"symbol", t.symbol},   {"path", t.path},
                           {"prominent", t.prominent}, {"chooser", t.chooser}, {"divider", t.divider}};
    return out;
}
} // namespace

QVariantList StoragePageModel::modes(const QString& current) const {
    QVariantList out;
    for (const StorageMode m : StorageMode::allCases())
        out << QVariantMap{{"raw", m.rawValue()},
                           {"symbol", m.symbol()},
                           {"tooltip", m.tooltip()},
                           {"current", m.rawValue() == current}};
    return out;
}

// The names stand in the order of StorageScanner::State, because the state is the index. A state
// added to the enum needs its name at the same position, and stateOf must cover it.
QString StoragePageModel::stateName(int state) const {
    static const char* names[] = {"idle", "scanning", "done", "cancelled"};
    return names[stateOf(state)];
}

QString StoragePageModel::initialMode() const {
    return StorageMode::fromSettings(Settings::shared()).rawValue();
}

bool StoragePageModel::isMode(const QString& raw) const {
    return StorageMode::fromRawValue(raw).has_value();
}

// The start case only breaks, so the return after the switch serves it and also any value the
// switch does not list.
QString StoragePageModel::content(const QString& mode, int state, bool browserActive) const {
    switch (StoragePage::content(modeOf(mode), stateOf(state), browserActive)) {
    case StoragePage::Content::browser:
        return "browser";
    case StoragePage::Content::modeView:
        return "modeView";
    case StoragePage::Content::scanning:
        return "scanning";
    case StoragePage::Content::start:
        break;
    }
    return "start";
}

bool StoragePageModel::showsScanAgain(int state) const {
    return StoragePage::showsScanAgain(stateOf(state));
}

// The file count and duration are read from the scanner here rather than passed in. Without a
// scanner there is nothing to count, and the default subtitle stands in.
QString StoragePageModel::subtitle(StorageScanner* s, int state, const QVariant& root) const {
    if (!s) return StoragePage::defaultSubtitle();
    return StoragePage::subtitle(stateOf(state), nodeOf(root), s->stats().fileCount, s->duration());
}

QString StoragePageModel::defaultSubtitle() const {
    return StoragePage::defaultSubtitle();
}

// The default location is read from the settings on each call, so a changed setting shows the next
// time the list is asked for.
QVariantList StoragePageModel::startTargets() const {
    return targetList(StoragePage::startTargets(Settings::shared().string(SettingKey::storageDefaultLocation),
                                                Platform::homeFolder()));
}

QVariantList StoragePageModel::menuTargets() const {
    return targetList(StoragePage::menuTargets(Platform::homeFolder()));
}

// Each crumb carries its node wrapped in a QVariant, so a click can hand the same node back to C++
// without looking it up by path.
QVariantList StoragePageModel::crumbs(const QVariant& focus) const {
    QVariantList out;
    for (const StorageCrumbs::Crumb& c : StorageCrumbs::crumbs(nodeOf(focus)))
        out << QVariantMap{{"title", c.title}, {"node", QVariant::fromValue(c.node)}, {"isFocus", c.isFocus}};
    return out;
}

QString StoragePageModel::info(const QVariant& hovered, const QVariant& focus, const QString& hint) const {
    return StorageCrumbs::info(nodeOf(hovered), nodeOf(focus), hint);
}

bool StoragePageModel::isNode(const QVariant& v) const {
    return nodeOf(v).isValid();
}

QString StoragePageModel::hint(const QString& mode) const {
    if (modeOf(mode) == StorageMode::bars)
        return "click a row to browse it in Rurodida, double-click to zoom, right-click for actions";
    return "click a shape to browse it in Rurodida, double-click to zoom, right-click for actions";
}

// An unknown mode counts as a hierarchy too, since modeOf turns it into sunburst first.
bool StoragePageModel::isHierarchy(const QString& mode) const {
    const StorageMode m = modeOf(mode);
    return m == StorageMode::sunburst || m == StorageMode::treemap || m == StorageMode::icicle ||
           m == StorageMode::bars;
}

// A value that is not a VolumeInfo gives a map with visible alone; text, icon and warn are then
// undefined in QML, so check visible first.
QVariantMap StoragePageModel::freeSpace(const QVariant& rootVolume) const {
    if (!rootVolume.canConvert<VolumeInfo>()) return {{"visible", false}};
    const double free = rootVolume.value<VolumeInfo>().availableImportant;
    FreeSpaceLog& log = FreeSpaceLog::shared();
    const StorageInsights::FreeSpace f =
        StorageInsights::freeSpace(log.trendPerDay(), free, log.sentence(free));
    return {{"visible", true}, {"text", f.text}, {"icon", f.icon}, {"warn", f.warn}};
}

// True only with a record, an earlier scan date and at least one change. growthLink and
// growthHeader dereference the optional date right after this test, so the date check must stay
// part of it.
bool StoragePageModel::hasGrowth(ScanGrowth* g, const QDateTime&) const {
    return g && g->previousDate() && !g->changes().isEmpty();
}

QString StoragePageModel::growthLink(ScanGrowth* g) const {
    if (!hasGrowth(g, {})) return {};
    // The conversion to local time comes before the day is taken. A scan at 23:30 UTC on 4 May
    // belongs to 5 May for a user two hours ahead.
    return "What changed since " + StorageInsights::abbreviatedDate(g->previousDate()->toLocalTime().date());
}

QString StoragePageModel::growthHeader(ScanGrowth* g) const {
    if (!hasGrowth(g, {})) return {};
    return "Since your scan on " + StorageInsights::abbreviatedDateTime(g->previousDate()->toLocalTime());
}

// Only a null record is caught here; a record without changes passes an empty list on to the row
// builder.
QVariantList StoragePageModel::growthRows(ScanGrowth* g) const {
    QVariantList out;
    if (!g) return out;
    for (const StorageInsights::GrowthRow& r : StorageInsights::growthRows(g->changes()))
        out << QVariantMap{{"name", r.name}, {"change", r.change}, {"grew", r.grew}};
    return out;
}

// Each entry wraps the SpaceHog record itself rather than a map of its fields.
QVariantList StoragePageModel::hogs() const {
    QVariantList out;
    for (const SpaceHog& h : SpaceHogs::candidates())
        out << QVariant::fromValue(h);
    return out;
}

// The existence check keeps a loader from being pointed at a missing file; hasUrl turns the empty
// result into a plain yes or no.
QUrl StoragePageModel::viewUrl(const QString& file) const {
    return ModuleFiles::exists(file) ? ModuleFiles::url(file) : QUrl();
}

QVariant StoragePageModel::read(QObject* item, const QString& name) const {
    // The temporary byte array lives until the end of this expression, which is long enough for
    // property() to read the name.
    return item ? item->property(name.toUtf8().constData()) : QVariant();
}

void StoragePageModel::chooseFolder(const QJSValue& done) {
    // The menu that asked for the chooser would stay drawn over it.
    Sheets::closePopupsIn(qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow()));
    FileRequest r;
    r.kind = FileRequest::Kind::folder;
    r.title = "Choose Folder";
    r.acceptLabel = "Scan";
    FileChooser::shared().choose(r, this, done);
}

bool StoragePageModel::exists(const QString& path) const {
    return SpaceHogs::exists(path);
}

void StoragePageModel::reveal(const QString& path) const {
    NodeActions().reveal(path);
}

// A null scanner or an empty path starts nothing, so callers can pass on a path without testing
// it.
void StoragePageModel::scan(StorageScanner* scanner, const QString& path) const {
    if (scanner && !path.isEmpty()) scanner->scan(path);
}
