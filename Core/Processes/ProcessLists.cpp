/*
 * Builds the five list models and turns their records into the fields a row shows. The constructor
 * gives each KeyedList one function for a record's identity and one for its fields. For Apps and
 * All processes the second also reads state of this object: the chosen columns, the shared names
 * and the moment ages count to. A change of that state must therefore be followed by a refresh,
 * and followCells(), updateApps() and stampRows() store the new value first and then have the
 * affected rows built again.
 */
#include "Core/Processes/ProcessLists.h"

#include "Core/Base/AppIconUrl.h"
#include "Core/Base/FileName.h"
#include "Core/Base/Fmt.h"
#include "Core/Processes/ProcessCells.h"
#include "Core/Processes/ProcessExplainer.h"

#include <utility>

using ProcessRowFields::iconSource;
using ProcessRowFields::merge;

namespace {
// Text and level come from the same power and unit, so the two stay in step.
QVariantMap powerFields(double power, bool watts) {
    return {{"power", ProcessCells::powerText(power, watts)},
            {"powerLevel", int(ProcessCells::powerLevel(power, watts))}};
}

QVariantMap cpuFields(double cpu) {
    return {{"cpu", ProcessCells::cpuText(cpu)}, {"cpuBar", ProcessCells::cpuBarWidth(cpu)}};
}
} // namespace

QString ProcessRowFields::iconSource(const std::optional<QString>& path) {
    return appIconUrl(path.value_or(QString()));
}

QVariantMap ProcessRowFields::kind(ProcessKind kind) {
    return {{"kind", processKindText(kind)},
            {"kindIndex", int(kind)},
            {"kindTooltip", ProcessCells::kindTooltip(kind)}};
}

void ProcessRowFields::merge(QVariantMap& into, const QVariantMap& from) {
    // A key present in both maps takes the value of `from`, so the order of merges decides which
    // one wins.
    for (auto it = from.begin(); it != from.end(); ++it)
        into.insert(it.key(), it.value());
}

ProcessLists::ProcessLists(std::function<bool()> energyInWatts) {
    // Copied into the field functions of Apps and All processes and asked anew for each row they
    // build, so a changed unit shows when a row is next built. It must hold a callable, since
    // calling an empty std::function throws. Those two functions also capture `this`, which ties
    // them to this object's address.
    const auto watts = std::move(energyInWatts);
    // The Apps rows read each field as a role of its own, the figures as one list of cells: a
    // sample announces only what reads differently, and the figures redraw without a binding.
    apps = std::make_unique<KeyedList<AppGroup, QString>>(
        [](const AppGroup& g) { return g.id; },
        [this, watts](const AppGroup& g) {
            using ProcessCells::Tone;
            const auto level = ProcessCells::powerLevel(g.power, watts());
            const auto cell = [](const QString& text, int width, Tone tone) {
                return QVariantMap{{"text", text}, {"width", width}, {"color", int(tone)}};
            };
            // The cells carry no column name, so their order is what identifies them: CPU, memory,
            // energy, disk if chosen, the process count, and the user if chosen. That makes four
            // cells with neither option and six with both.
            QVariantList cells{QVariantMap{{"text", ProcessCells::cpuText(g.cpu)},
                                           {"bar", ProcessCells::cpuBarWidth(g.cpu)},
                                           {"width", 90},
                                           {"color", int(Tone::label)}},
                               cell(ProcessCells::memoryText(g), 90, Tone::label),
                               QVariantMap{{"text", ProcessCells::powerText(g.power, watts())},
                                           {"width", 80},
                                           {"color", ProcessCells::energyTone(level)}}};
            // At a zero rate the cell stays in place and just takes the tertiary tone; leaving it
            // out would shift the cells after it.
            if (m_cellColumns.contains(QStringLiteral("disk")))
                cells << cell(ProcessCells::rateText(g.disk), 95, g.disk > 0 ? Tone::label : Tone::tertiary);
            cells << cell(QString::number(g.processes.size()), 80, Tone::secondary);
            if (m_cellColumns.contains(QStringLiteral("user")))
                cells << QVariantMap{
                    {"text", g.user}, {"width", 90}, {"color", int(Tone::secondary)}, {"left", true}};
            // The raw name is looked up among the shared names, because updateApps() collects them
            // raw; display() is applied just for showing.
            return QVariantMap{
                {"id", g.id},
                {"name", FileName::display(g.name)},
                {"tell", m_sharedNames.contains(g.name) ? "PID " + QString::number(g.mainPid) : QString()},
                {"icon", iconSource(g.iconPath)},
                {"processes", int(g.processes.size())},
                {"powerLevel", int(level)},
                {"cells", cells}};
        },
        QStringList{"name", "tell", "icon", "processes", "powerLevel", "cells"});
    rows = std::make_unique<KeyedList<ProcessRow, qint32>>(
        [](const ProcessRow& r) { return r.pid; },
        [this, watts](const ProcessRow& r) {
            // Until stampRows() has run, ages count to the current time. After that the rows count
            // to one stored moment, which lets stampRows() work out whose text changes.
            QVariantMap m{
                {"pid", r.pid},
                {"name", FileName::display(r.name)},
                {"icon", iconSource(r.appBundlePath)},
                {"explained", ProcessExplainer::explain(r.name, r.kernelThread).has_value()},
                {"memory", ProcessCells::memoryText(r)},
                {"threads", ProcessCells::threadsText(r.threads)},
                {"disk", ProcessCells::rateText(r.disk)},
                {"diskShown", r.disk > 0},
                {"netShown", ProcessCells::networkShown(r)},
                {"down", ProcessCells::downText(r.netDown)},
                {"up", ProcessCells::upText(r.netUp)},
                {"started", ProcessCells::startedText(
                                r.startedAt, m_rowsNow.isValid() ? m_rowsNow : QDateTime::currentDateTime())},
                {"user", r.user}};
            merge(m, ProcessRowFields::kind(r.kind));
            merge(m, cpuFields(r.cpu));
            merge(m, powerFields(r.power, watts()));
            return m;
        });
    // These rows depend on their record alone: the function captures nothing, so a change of unit,
    // columns or shared names needs no refresh here.
    tree = std::make_unique<KeyedList<TreeRow, qint32>>([](const TreeRow& t) { return t.row.pid; },
                                                        [](const TreeRow& t) {
                                                            QVariantList guides;
                                                            for (int x : ProcessTree::guideLines(t.depth))
                                                                guides << x;
                                                            QVariantMap m{
                                                                {"pid", t.row.pid},
                                                                {"depth", t.depth},
                                                                {"guides", guides},
                                                                {"name", FileName::display(t.row.name)},
                                                                {"icon", iconSource(t.row.appBundlePath)},
                                                                {"cpu", ProcessCells::percentText(t.row.cpu)},
                                                                {"memory", ProcessCells::memoryText(t.row)}};
                                                            merge(m, ProcessRowFields::kind(t.row.kind));
                                                            return m;
                                                        });
    gpu = std::make_unique<KeyedList<GPUAppRow, QString>>(
        [](const GPUAppRow& g) { return g.id; },
        [](const GPUAppRow& g) {
            // An app without an icon path is looked up under /usr/bin/true, where the other lists
            // pass an empty path.
            return QVariantMap{{"id", g.id},
                               {"name", FileName::display(g.name)},
                               {"icon", appIconUrl(g.iconPath.value_or(QStringLiteral("/usr/bin/true")))},
                               {"usingNow", GPUAppRows::usingNow(g)},
                               {"apis", GPUAppRows::apis(g)},
                               {"processes", g.processCount},
                               {"cpu", ProcessCells::percentText(g.cpu)},
                               {"share", GPUAppRows::shareText(g)},
                               {"shareWarns", GPUAppRows::shareWarns(g)}};
        });
    // Keyed by idText() and not by the bare PID, since the system hands out PIDs again once their
    // processes have ended.
    ended = std::make_unique<KeyedList<EndedProcess, QString>>(
        [](const EndedProcess& e) { return e.idText(); },
        [](const EndedProcess& e) {
            // Read once, so that the start and end texts are worded against the same instant.
            const QDateTime now = QDateTime::currentDateTime();
            // Without a bundle path the icon comes from the program's own path, and the row is
            // marked as a helper.
            return QVariantMap{{"id", e.idText()},
                               {"name", FileName::display(e.name)},
                               {"icon", iconSource(e.bundlePath ? e.bundlePath : std::optional(e.path))},
                               {"helper", !e.bundlePath.has_value()},
                               {"started", e.startedAt ? Fmt::clock(*e.startedAt, now) : QStringLiteral("—")},
                               {"ended", Fmt::clock(e.endedAt, now)},
                               {"ranFor", ProcessAge::text(e.ranFor())},
                               {"peakCpu", ProcessCells::percentText(e.peakCPU)},
                               {"peakWarns", ProcessCells::peakWarns(e.peakCPU)},
                               {"peakMemory", Fmt::mem(e.peakMemory)},
                               {"user", e.user}};
        });
}

ProcessLists::~ProcessLists() = default;

void ProcessLists::stampRows(const QDateTime& now) {
    const QDateTime was = m_rowsNow;
    // Stored before the refresh, because rows built there read m_rowsNow. The old value is kept in
    // `was` for the comparison.
    m_rowsNow = now;
    // The first call has no earlier moment to compare with, so it redraws nothing.
    if (!was.isValid()) return;
    // Finished texts are compared, not times, so a row whose age reads the same at both moments
    // costs no redraw.
    rows->refreshWhere([&](const ProcessRow& r) {
        return ProcessCells::startedText(r.startedAt, was) != ProcessCells::startedText(r.startedAt, now);
    });
}

void ProcessLists::updateApps(const QList<AppGroup>& groups) {
    // Finds the names held by two or more groups: with Xorg twice and bash once, `shared` ends up
    // holding just Xorg.
    QHash<QString, int> named;
    for (const AppGroup& g : groups)
        ++named[g.name];
    QSet<QString> shared;
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        if (it.value() > 1) shared.insert(it.key());
    // The new set has to be in place before apps->update(), as rows built there read it to decide
    // on their PID mark.
    const QSet<QString> before = std::exchange(m_sharedNames, shared);
    apps->update(groups);
    // A group's record says nothing of its neighbours. When one of two groups named Xorg goes, the
    // other's record may be just as before, yet its PID mark must go too. The test picks the rows
    // whose name entered or left the set.
    if (before != m_sharedNames)
        apps->refreshWhere(
            [&](const AppGroup& g) { return before.contains(g.name) != shared.contains(g.name); });
}

// m_cellWatts serves just to notice a change. The rows ask the constructor's callback for the
// unit, so that callback must already give the new answer when this is called.
void ProcessLists::followCells(const ProcessColumns::Set& columns, bool watts) {
    if (columns == m_cellColumns && watts == m_cellWatts) return;
    m_cellColumns = columns;
    m_cellWatts = watts;
    apps->refreshAll();
}
