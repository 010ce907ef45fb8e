/*
 * Keeps the fixed facts about each metric in one table, which the lookups index by the enum's
 * number and `fromRawValue` searches by text. Colours stand apart in a switch, because they come
 * from palette calls.
 */
#include "Core/MenuBar/MenuMetric.h"

namespace {
struct Row {
    MenuMetric metric;
    const char* raw;
    const char* title;
    const char* symbol;
    const char* abbreviation;
    Section::Case section;
};

// The rows must stand in the enum's order, since `row` uses the metric's number as the index. A
// metric inserted in the enum needs its row at the same place, or the later ones would take their
// neighbour's name, key and section.
const Row rows[] = {
    {MenuMetric::cpu, "cpu", "CPU usage", "cpu", "CPU", Section::performance},
    {MenuMetric::memory, "memory", "Memory usage", "memorychip", "MEM", Section::performance},
    {MenuMetric::gpu, "gpu", "GPU usage", "rectangle.3.group", "GPU", Section::gpu},
    {MenuMetric::cpuTemp, "cpuTemp", "CPU temperature", "thermometer.medium", "TEMP", Section::sensors},
    {MenuMetric::network, "network", "Network speed", "arrow.up.arrow.down", "NET", Section::network},
    {MenuMetric::battery, "battery", "Battery", "battery.75", "BAT", Section::battery},
    {MenuMetric::disk, "disk", "Free disk space", "internaldrive", "FREE", Section::storage},
    {MenuMetric::ssdTemp, "ssdTemp", "SSD temperature", "internaldrive", "SSD", Section::ssd},
    {MenuMetric::fans, "fans", "Fan speed", "fan", "FAN", Section::sensors},
};

const Row& row(MenuMetric m) {
    return rows[int(m)];
}
} // namespace

const QList<MenuMetric>& MenuMetrics::allCases() {
    // Built from the table on the first call and then shared, so the returned reference stays
    // valid until static objects are destroyed at exit.
    static const QList<MenuMetric> all = [] {
        QList<MenuMetric> l;
        for (const Row& r : rows)
            l << r.metric;
        return l;
    }();
    return all;
}

std::optional<MenuMetric> MenuMetrics::fromRawValue(const QString& raw) {
    for (const Row& r : rows)
        if (raw == QLatin1String(r.raw)) return r.metric;
    return std::nullopt;
}

QString MenuMetrics::rawValue(MenuMetric m) {
    return QString::fromLatin1(row(m).raw);
}
QString MenuMetrics::title(MenuMetric m) {
    return QString::fromLatin1(row(m).title);
}
QString MenuMetrics::symbol(MenuMetric m) {
    return QString::fromLatin1(row(m).symbol);
}
QString MenuMetrics::abbreviation(MenuMetric m) {
    return QString::fromLatin1(row(m).abbreviation);
}
QString MenuMetrics::enableKey(MenuMetric m) {
    // The key is lower-cased but the raw value is not: cpuTemp is switched by "menubar.cputemp",
    // yet appears as "cpuTemp" in the stored order.
    return QStringLiteral("menubar.") + rawValue(m).toLower();
}
Section MenuMetrics::section(MenuMetric m) {
    return row(m).section;
}

Rgb MenuMetrics::color(MenuMetric m, bool dark) {
    // There is no default case, so a compiler that checks enum switches can point out a metric
    // without a colour. Only fans reach the grey below, the one colour here that depends on
    // `dark`.
    switch (m) {
    case MenuMetric::cpu:
        return Palette::cpu();
    case MenuMetric::memory:
    case MenuMetric::gpu:
        return Palette::memory();
    case MenuMetric::cpuTemp:
        return Palette::upload();
    case MenuMetric::network:
        return Palette::network();
    case MenuMetric::battery:
        return Palette::battery();
    case MenuMetric::disk:
        return Palette::disk();
    case MenuMetric::ssdTemp:
        return Palette::ssd();
    case MenuMetric::fans:
        break;
    }
    return Palette::grey(dark);
}
