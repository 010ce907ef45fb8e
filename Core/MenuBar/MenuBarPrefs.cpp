/*
 * Turns the stored menu-bar settings into typed answers and back. No setting is cached, so each
 * call works on the settings store directly. Lists live there as one comma-joined string, which
 * `pieces` splits on reading. The overloads without a settings argument pass the shared store to
 * the ones that take it. A preset writes the display keys and the enable keys but leaves the item
 * order and the hidden rows as they are.
 */
#include "Core/MenuBar/MenuBarPrefs.h"

#include "Core/Base/Settings.h"

#include <QSet>
#include <algorithm>

namespace {
const QString kOrder = SettingKey::menubarOrder;
const QString kHidden = SettingKey::popoverHiddenRows;

// Empty pieces are dropped, so an empty setting gives an empty list, not a list with one empty
// name.
QStringList pieces(const Settings& s, const QString& key) {
    return s.string(key).split(QLatin1Char(','), Qt::SkipEmptyParts);
}
} // namespace

const QStringList& MenuBarPrefs::popoverRows() {
    static const QStringList rows = {"CPU", "Memory", "Network", "Disk", "Battery", "GPU", "SSD", "Fans"};
    return rows;
}

bool MenuBarPrefs::separate(const Settings& s) {
    return s.string(SettingKey::menubarMode) == QLatin1String("separate");
}

// The result holds each metric exactly once, whatever is stored: unknown names are skipped and
// absent metrics appended. From "gpu,xyz,gpu" comes gpu, then cpu, memory, cpuTemp and the rest in
// table order.
QList<MenuMetric> MenuBarPrefs::ordered(const Settings& s) {
    QList<MenuMetric> out;
    for (const QString& piece : pieces(s, kOrder))
        if (auto m = MenuMetrics::fromRawValue(piece); m && !out.contains(*m)) out << *m;
    for (MenuMetric m : MenuMetrics::allCases())
        if (!out.contains(m)) out << m;
    return out;
}

// The list is written as given; repeats and gaps are only evened out when `ordered` reads it back.
void MenuBarPrefs::setOrder(const QList<MenuMetric>& order, Settings& s) {
    QStringList raw;
    for (MenuMetric m : order)
        raw << MenuMetrics::rawValue(m);
    s.set(kOrder, raw.join(QLatin1Char(',')));
}

void MenuBarPrefs::applyPreset(const QString& name, Settings& s) {
    using M = MenuMetric;
    // Stored before the name is recognised, so an unknown name is still saved while the other keys
    // keep their values.
    s.set(SettingKey::menubarPreset, name);
    QList<MenuMetric> on;
    if (name == QLatin1String("minimal")) {
        s.set(SettingKey::menubarMode, QStringLiteral("combined"));
        s.set(SettingKey::menubarStyle, QStringLiteral("compact"));
        s.set(SettingKey::menubarGraph, false);
        on = {M::cpu, M::memory};
    } else if (name == QLatin1String("detailed")) {
        s.set(SettingKey::menubarMode, QStringLiteral("combined"));
        s.set(SettingKey::menubarStyle, QStringLiteral("stacked"));
        s.set(SettingKey::menubarGraph, true);
        on = {M::cpu, M::memory, M::gpu, M::cpuTemp, M::network, M::battery, M::disk};
    } else if (name == QLatin1String("graphs")) {
        // The combined style and graph keys are left alone here, so they still hold on a return to
        // combined mode.
        s.set(SettingKey::menubarMode, QStringLiteral("separate"));
        s.set(SettingKey::menubarItemStyle, QStringLiteral("graph"));
        on = {M::cpu, M::memory, M::network};
    } else {
        return;
    }
    // Writes false as well as true, so a metric switched on earlier does not linger beside the
    // preset's own.
    for (MenuMetric m : MenuMetrics::allCases())
        s.set(MenuMetrics::enableKey(m), on.contains(m));
}

bool MenuBarPrefs::isRowHidden(const QString& title, const Settings& s) {
    return pieces(s, kHidden).contains(title);
}

void MenuBarPrefs::setRow(const QString& title, bool hidden, Settings& s) {
    // Passing through a set drops repeats and makes hiding a hidden row harmless. A title must
    // hold no comma, or it would be split on the next read.
    const QStringList stored = pieces(s, kHidden);
    QSet<QString> set(stored.begin(), stored.end());
    if (hidden)
        set.insert(title);
    else
        set.remove(title);
    QStringList sorted(set.begin(), set.end());
    // A QSet has no fixed order; sorting gives the same rows the same stored string.
    std::sort(sorted.begin(), sorted.end());
    s.set(kHidden, sorted.join(QLatin1Char(',')));
}

bool MenuBarPrefs::enabled(MenuMetric m, const Settings& s) {
    return s.boolean(MenuMetrics::enableKey(m));
}

bool MenuBarPrefs::separate() {
    return separate(Settings::shared());
}
QList<MenuMetric> MenuBarPrefs::ordered() {
    return ordered(Settings::shared());
}
void MenuBarPrefs::setOrder(const QList<MenuMetric>& order) {
    setOrder(order, Settings::shared());
}
void MenuBarPrefs::applyPreset(const QString& name) {
    applyPreset(name, Settings::shared());
}
bool MenuBarPrefs::isRowHidden(const QString& title) {
    return isRowHidden(title, Settings::shared());
}
void MenuBarPrefs::setRow(const QString& title, bool hidden) {
    setRow(title, hidden, Settings::shared());
}
