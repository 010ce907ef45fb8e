/*
 * Hands QML the tray's metrics, popover rows and menu-bar settings as plain maps and lists, worked
 * out afresh on each read from SystemMonitor and Settings. A published sample and a change of a
 * watched setting both end in bump(), whose readingsChanged makes bindings read again. The busiest
 * apps go another way: they come from the process source through its callbacks and have their own
 * signal. That source may arrive after a popover has asked for it, so holds are counted here.
 */
#include "Views/MenuBar/MenuBar.h"

#include "Core/Base/SettingKinds.h"

#include "Core/Base/Settings.h"
#include "Core/MenuBar/MenuBarPrefs.h"
#include "Core/MenuBar/MetricReading.h"
#include "Core/MenuBar/PopoverRows.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Processes/ProcessCells.h"
#include "Core/Processes/ProcessTypes.h"
#include "Views/SharedForQml.h"
#include "Views/Style/Theme.h"

#include <QJSEngine>
#include <algorithm>

namespace {
// The gate for both setting() and setSetting(): any key under the prefix passes, the hidden-rows
// key only on an exact match. For other keys a read gives an invalid QVariant and a write is
// dropped silently.
bool menuBarKey(const QString& key) {
    return key.startsWith(QLatin1String("menubar.")) || key == QLatin1String(SettingKey::popoverHiddenRows);
}

// These strings reach QML as a row's "extra", so changing one means changing the QML that compares
// it. A row without an extra gets an empty string.
QString extraName(PopoverRow::Extra x) {
    using X = PopoverRow::Extra;
    switch (x) {
    case X::cpuSparkline:
        return QStringLiteral("cpu");
    case X::memSparkline:
        return QStringLiteral("memory");
    case X::netSparkline:
        return QStringLiteral("network");
    case X::diskBar:
        return QStringLiteral("disk");
    case X::batteryBar:
        return QStringLiteral("battery");
    case X::gpuSparkline:
        return QStringLiteral("gpu");
    case X::none:
        break;
    }
    return {};
}
} // namespace

MenuBar& MenuBar::shared() {
    // Made on first use and never deleted, so the reference stays valid until the process ends.
    static MenuBar* b = new MenuBar;
    return *b;
}

MenuBar* MenuBar::create(QQmlEngine*, QJSEngine*) {
    return sharedForQml(shared());
}

MenuBar::MenuBar(QObject* parent) : QObject(parent) {
    connect(&SystemMonitor::shared(), &SystemMonitor::published, this, &MenuBar::bump);
    // The unit keys are watched beside the menu-bar ones, so a change of units also makes QML read
    // the values again.
    Settings::shared().watch(QStringList{QStringLiteral("menubar."), SettingKey::popoverHiddenRows} +
                                 SettingKey::units(),
                             this, [this] { bump(); });
}

void MenuBar::bump() {
    emit readingsChanged();
}

void MenuBar::setProcessSource(ProcessSource source) {
    m_source = std::move(source);
    // Holds taken before the source existed are passed on now, as a single hold however many there
    // are, because releaseProcesses() will release only once.
    if (m_holds > 0 && m_source.hold) m_source.hold();
    emit busiestAppsChanged();
}

void MenuBar::groupsChanged() {
    emit busiestAppsChanged();
}

QVariantList MenuBar::groupRows(const QList<AppGroup>& groups) {
    QVariantList out;
    for (const AppGroup& g : groups)
        out.append(QVariantMap{{"name", g.name},
                               {"cpu", g.cpu},
                               {"memoryText", ProcessCells::memoryText(g)},
                               {"iconPath", g.iconPathValue()}});
    return out;
}

QVariantList MenuBar::busiestApps() const {
    QVariantList groups = m_source.groups ? m_source.groups() : QVariantList();
    // The sort is stable, so apps with equal load keep the sampler's order and don't swap places
    // without cause: loads of 3, 9 and 3 become 9, then the two 3s as they stood.
    std::stable_sort(groups.begin(), groups.end(), [](const QVariant& a, const QVariant& b) {
        return a.toMap().value("cpu").toDouble() > b.toMap().value("cpu").toDouble();
    });
    return groups.mid(0, 5);
}

QStringList MenuBar::popoverRows() const {
    return MenuBarPrefs::popoverRows();
}

QVariantMap MenuBar::metric(const QString& name) const {
    const auto m = MenuMetrics::fromRawValue(name);
    if (!m) return {};
    const Section s = MenuMetrics::section(*m);
    return {{"name", name},
            {"title", MenuMetrics::title(*m)},
            {"symbol", MenuMetrics::symbol(*m)},
            {"color", Theme::color(MenuMetrics::color(*m, Theme::shared().dark()))},
            {"enableKey", MenuMetrics::enableKey(*m)},
            {"enableName", SettingKinds::setting(MenuMetrics::enableKey(*m))->name},
            {"section", s.caseName()},
            {"sectionTitle", s.rawValue()}};
}

QVariantList MenuBar::ordered() const {
    QVariantList out;
    for (MenuMetric m : MenuBarPrefs::ordered())
        out << metric(MenuMetrics::rawValue(m));
    return out;
}

QVariantMap MenuBar::readings() const {
    QVariantMap out;
    // A metric without a reading still gets an entry, with available false, so QML can look up any
    // metric's name.
    for (MenuMetric m : MenuMetrics::allCases())
        out.insert(MenuMetrics::rawValue(m), reading(MenuMetrics::rawValue(m)));
    return out;
}

QVariantMap MenuBar::reading(const QString& name) const {
    const auto m = MenuMetrics::fromRawValue(name);
    const auto r = m ? MetricReading::of(*m, SystemMonitor::shared()) : std::nullopt;
    // An unknown name and a metric without a reading give the same answer.
    if (!r) return {{"available", false}};
    QVariantList detail;
    for (const auto& [key, value] : r->detail)
        detail << QVariantMap{{"key", key}, {"value", value}};
    return {{"available", true},
            {"value", r->value},
            {"history", QVariant::fromValue(r->history)},
            {"historyMax", r->historyMax},
            {"detail", detail}};
}

QString MenuBar::formatHistoryValue(const QString& name, double value) const {
    const auto m = MenuMetrics::fromRawValue(name);
    const auto r = m ? MetricReading::of(*m, SystemMonitor::shared()) : std::nullopt;
    // The unit belongs to the reading, so one is taken just to format the value; without a reading
    // or a unit the text is empty.
    return r && r->unit ? r->unit(value) : QString();
}

QVariantList MenuBar::mainRows() const {
    const SystemMonitor& mon = SystemMonitor::shared();
    const bool dark = Theme::shared().dark();
    QVariantList out;
    for (const PopoverRow& row : PopoverRows::rows(mon, Settings::shared(), dark)) {
        QVariantMap map{{"title", row.title},
                        {"value", row.value},
                        {"color", Theme::color(row.color)},
                        {"section", row.section.caseName()},
                        {"extra", extraName(row.extra)}};
        if (row.extra == PopoverRow::Extra::batteryBar) map.insert("fraction", mon.battery().percent);
        if (row.extra == PopoverRow::Extra::diskBar) {
            // The volume is dereferenced unchecked: a row may carry the disk bar only when there
            // is a root volume.
            const DiskBar bar = PopoverRows::diskBar(*mon.rootVolume(), dark);
            QColor purgeable = Theme::color(Palette::disk());
            purgeable.setAlphaF(0.35f);
            map.insert("total", bar.total);
            map.insert(
                "segments",
                QVariantList{
                    QVariantMap{
                        {"value", bar.used}, {"color", Theme::color(bar.usedColor)}, {"label", "Used"}},
                    QVariantMap{{"value", bar.purgeable}, {"color", purgeable}, {"label", "Purgeable"}}});
        }
        out << map;
    }
    return out;
}

QVariant MenuBar::setting(const QString& key) const {
    return menuBarKey(key) ? Settings::shared().object(key) : QVariant();
}

void MenuBar::setSetting(const QString& key, const QVariant& value) {
    if (menuBarKey(key)) Settings::shared().set(key, value);
}

void MenuBar::applyPreset(const QString& name) {
    MenuBarPrefs::applyPreset(name);
}

void MenuBar::storeOrder(const QStringList& names) {
    QList<MenuMetric> order;
    for (const QString& n : names)
        if (auto m = MenuMetrics::fromRawValue(n)) order << *m;
    MenuBarPrefs::setOrder(order);
}

void MenuBar::setRow(const QString& title, bool hidden) {
    MenuBarPrefs::setRow(title, hidden);
}

void MenuBar::holdProcesses() {
    // Only the first hold reaches the sampler: with two holders the count goes 1, 2, 1, 0, and
    // hold and release are each called once, at the first and last step. The count rises even
    // while no source is set.
    if (++m_holds == 1 && m_source.hold) m_source.hold();
}

void MenuBar::releaseProcesses() {
    // A release without a hold is ignored; a negative count would keep the next hold from reaching
    // the sampler.
    if (m_holds == 0) return;
    if (--m_holds == 0 && m_source.release) m_source.release();
}
