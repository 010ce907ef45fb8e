#include "Core/MenuBar/MenuBarLabel.h"

#include "Core/Base/Fmt.h"
#include "Core/Base/SettingDefaults.h"
#include "Core/Base/Settings.h"
#include "Core/MenuBar/MenuBarPrefs.h"
#include "Core/MenuBar/MenuBarText.h"
#include "Core/Monitor/SystemMonitor.h"

#include <algorithm>
#include <cmath>

namespace {
using E = LabelElement;
using K = LabelElement::Kind;
using W = LabelElement::Weight;

const QString kGauge = QStringLiteral("gauge.with.dots.needle.67percent");
const QString kWarning = QStringLiteral("exclamationmark.triangle.fill");
const QString kCup = QStringLiteral("cup.and.saucer.fill");

E elementOf(K kind, double size, W weight, const Rgb& c) {
    E e;
    e.kind = kind;
    e.size = size;
    e.weight = weight;
    e.color = c;
    return e;
}

E symbolOf(const QString& name, double size, W weight, const Rgb& c) {
    E e = elementOf(K::symbol, size, weight, c);
    e.symbol = name;
    return e;
}

// Texts of the tray draw their digits in equal widths, so a label keeps its width.
E textOf(const QString& text, double size, W weight, const Rgb& c) {
    E e = elementOf(K::text, size, weight, c);
    e.text = text;
    e.monoDigits = true;
    return e;
}

// A two-line column: the tag over the value, the lines overlapping by 2 points.
E columnOf(const QString& top, const QString& value, double width, const Rgb& topColor,
           const Rgb& valueColor) {
    E e;
    e.kind = K::column;
    e.top = top;
    e.topSize = 7;
    e.topWeight = W::bold;
    e.topColor = topColor;
    e.text = value;
    e.size = 10.5;
    e.weight = W::semibold;
    e.monoDigits = true;
    e.color = valueColor;
    e.width = width;
    e.spacing = -2;
    return e;
}

E barsOf(const QList<double>& values, const Rgb& c) {
    E e;
    e.kind = K::miniBars;
    e.bars = MiniBars::heights(values);
    e.color = c;
    return e;
}

QString pct(double f) {
    return Fmt::percent(f, 0);
}

bool on(const Settings& d, const char* key) {
    return d.boolean(QString::fromLatin1(key));
}

QString batteryCompact(const MenuBarLabel& l, const Settings& d) {
    const BatteryInfo& b = l.battery;
    if (on(d, SettingKey::menubarBatterytime) && b.timeRemaining > 0 && !b.isCharging)
        return QStringLiteral("BAT ") + MenuBarText::clock(b.timeRemaining);
    return (b.isCharging ? QStringLiteral("CHG ") : QStringLiteral("BAT ")) + pct(b.percent);
}

LabelModel iconOnly(const MenuBarLabel& l) {
    LabelModel m;
    m.spacing = 4;
    m.elements << symbolOf(l.warning ? kWarning : kGauge, 14, W::medium, l.tint);
    if (l.awake) m.elements << symbolOf(kCup, 11, W::semibold, l.tint);
    return m;
}

QStringList compactTexts(const MenuBarLabel& l, const Settings& d) {
    QStringList texts;
    if (on(d, SettingKey::menubarCpu)) texts << QStringLiteral("CPU ") + pct(l.cpu);
    if (on(d, SettingKey::menubarMemory)) texts << QStringLiteral("MEM ") + pct(l.memory);
    if (on(d, SettingKey::menubarGpu) && l.gpu) texts << QStringLiteral("GPU ") + pct(*l.gpu);
    if (on(d, SettingKey::menubarCputemp) && l.cpuTemp) texts << Fmt::tempShort(*l.cpuTemp);
    if (on(d, SettingKey::menubarNetwork))
        texts << QStringLiteral("↓") + MenuBarText::compactRate(l.down) + QStringLiteral(" ↑") +
                     MenuBarText::compactRate(l.up);
    if (on(d, SettingKey::menubarBattery) && l.battery.present) texts << batteryCompact(l, d);
    if (on(d, SettingKey::menubarDisk) && l.freeDisk)
        texts << QStringLiteral("FREE ") + Fmt::bytes(*l.freeDisk, 0);
    if (on(d, SettingKey::menubarSsdtemp) && l.ssdTemp)
        texts << QStringLiteral("SSD ") + QString::number(*l.ssdTemp) + "°";
    return texts;
}

LabelModel compact(const MenuBarLabel& l, const Settings& d) {
    const QStringList texts = compactTexts(l, d);
    LabelModel m;
    m.spacing = 5;
    if (l.warning) m.elements << symbolOf(kWarning, 11, W::medium, l.tint);
    if (l.awake) m.elements << symbolOf(kCup, 11, W::medium, l.tint);
    if (texts.isEmpty()) m.elements << symbolOf(kGauge, 14, W::medium, l.tint);
    m.elements << textOf(texts.join(QStringLiteral("  ")), 12, W::medium, l.tint);
    return m;
}

LabelModel stacked(const MenuBarLabel& l, const Settings& d) {
    LabelModel m;
    m.spacing = 7;
    const bool any = std::any_of(SettingDefaults::menuItems().begin(), SettingDefaults::menuItems().end(),
                                 [&](const QString& k) { return d.boolean(k); });
    if (l.warning)
        m.elements << symbolOf(kWarning, 13, W::semibold, l.tint);
    else if (!any)
        m.elements << symbolOf(kGauge, 14, W::medium, l.tint);
    if (l.awake) m.elements << symbolOf(kCup, 11, W::semibold, l.tint);

    auto value = [&](std::optional<double> level) {
        return MenuBarText::valueColour(level, l.colorful, l.tint);
    };
    auto column = [&](const QString& top, const QString& text, double width, std::optional<double> level) {
        m.elements << columnOf(top, text, width, l.tint, value(level));
    };
    if (on(d, SettingKey::menubarCpu)) {
        if (on(d, SettingKey::menubarGraph))
            m.elements << barsOf(MiniBars::lastFourteen(l.cpuHistory), l.colorful ? Palette::cpu() : l.tint);
        column(QStringLiteral("CPU"), pct(l.cpu), 30, l.cpu);
    }
    if (on(d, SettingKey::menubarMemory)) column(QStringLiteral("MEM"), pct(l.memory), 30, l.memory);
    if (on(d, SettingKey::menubarGpu) && l.gpu) column(QStringLiteral("GPU"), pct(*l.gpu), 30, *l.gpu);
    if (on(d, SettingKey::menubarCputemp) && l.cpuTemp)
        column(QStringLiteral("TEMP"), Fmt::tempShort(*l.cpuTemp), 30, (*l.cpuTemp - 40) / 60);
    if (on(d, SettingKey::menubarNetwork)) {
        E e;
        e.kind = K::netColumn;
        e.top = QStringLiteral("↑ ") + MenuBarText::compactRate(l.up);
        e.text = QStringLiteral("↓ ") + MenuBarText::compactRate(l.down);
        e.size = e.topSize = 9;
        e.weight = e.topWeight = W::semibold;
        e.monoDigits = true;
        e.color = e.topColor = l.tint;
        e.width = 44;
        e.spacing = -1;
        m.elements << e;
    }
    if (on(d, SettingKey::menubarBattery) && l.battery.present)
        column(l.battery.isCharging ? QStringLiteral("CHG") : QStringLiteral("BAT"), pct(l.battery.percent),
               30, 1 - l.battery.percent);
    if (on(d, SettingKey::menubarDisk) && l.freeDisk)
        column(QStringLiteral("FREE"), Fmt::bytes(*l.freeDisk, 0).remove(QLatin1Char(' ')), 38, std::nullopt);
    if (on(d, SettingKey::menubarSsdtemp) && l.ssdTemp)
        column(QStringLiteral("SSD"), QString::number(*l.ssdTemp) + "°", 26, std::nullopt);
    return m;
}
// A square of `side` points holding one column as wide as it allows, or one symbol filling it.
LabelModel square(double side) {
    LabelModel m;
    m.width = m.height = side;
    m.padding = 1;
    return m;
}

LabelModel squareColumn(double side, const QString& top, const QString& value, const Rgb& topColor,
                        const Rgb& valueColor) {
    LabelModel m = square(side);
    E e = columnOf(top, value, side - 2 * m.padding, topColor, valueColor);
    // The tag about a third of the square, the value half of it: readable at 16 pixels.
    e.topSize = std::max(6.0, side * 0.36);
    e.size = std::max(7.0, side * 0.5);
    e.weight = W::bold;
    e.spacing = -side / 11;
    e.shrinkToFit = true;
    m.elements << e;
    return m;
}

LabelModel squareSymbol(double side, const QString& name, const Rgb& c) {
    LabelModel m = square(side);
    m.elements << symbolOf(name, (side - 2) / 1.25, W::semibold, c);
    return m;
}

// A value of two parts ("↓1.2M ↑30K") takes both lines; any other goes under its tag.
LabelModel squareValue(double side, const QString& tag, const QString& value, const Rgb& tint,
                       const Rgb& valueColor) {
    const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() == 2 && !parts[1].front().isDigit())
        return squareColumn(side, parts[0], parts[1], tint, tint);
    return squareColumn(side, tag, value, tint, valueColor);
}

// What of a value one line of a square has room for: the first part of a value of two parts
// (the download of "↓1.2M ↑30K"); the tooltip keeps the whole.
QString squareLine(const QString& value) {
    const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() == 2 && !parts[1].front().isDigit()) return parts[0];
    return value;
}

// One line of a square, as wide as the square allows and smaller where it would be wider.
E squareText(double side, const QString& text, double size, W weight, const Rgb& c) {
    E e = textOf(text, size, weight, c);
    e.width = side - 2;
    e.shrinkToFit = true;
    return e;
}

LabelModel verticalSquare(double side) {
    LabelModel m = square(side);
    m.vertical = true;
    return m;
}

// The level a combined square draws for the traffic: a scale of powers of ten from 1 KB/s
// (empty) to 100 MB/s (full). The other readings draw the stacked label's level where it has
// one, the charge for the battery and the used share for the disk.
double trafficFill(double bytesPerSecond) {
    if (bytesPerSecond <= 1000) return 0;
    return std::clamp((std::log10(bytesPerSecond) - 3) / 5, 0.0, 1.0);
}
} // namespace

QList<double> MiniBars::heights(const QList<double>& values) {
    QList<double> out;
    out.reserve(values.size());
    for (double v : values)
        out << (v >= 1 ? 16.0 : std::max(1.0, 16 * v));
    return out;
}

QList<double> MiniBars::lastFourteen(const QList<double>& values) {
    return values.size() <= 14 ? values : values.mid(values.size() - 14);
}

MenuBarLabel MenuBarLabel::from(const SystemMonitor& m) {
    MenuBarLabel l;
    l.cpu = m.cpu().total;
    l.cpuHistory = m.cpuHistory().values;
    l.memory = m.memory().total > 0 ? m.memory().used / m.memory().total : 0;
    l.down = m.netDown();
    l.up = m.netUp();
    l.battery = m.battery();
    if (auto v = m.rootVolume()) {
        l.freeDisk = v->availableImportant;
        l.diskUsed = v->usage().share;
    }
    if (!m.ssds().isEmpty()) l.ssdTemp = m.ssds().first().temperature;
    l.cpuTemp = m.sensors().cpuTemp;
    l.gpu = MenuBarText::busiestGpu(m.gpus());
    return l;
}

MenuBarLabel MenuBarLabel::from(const SystemMonitor& m, const Settings& d, const Rgb& tint, bool warning,
                                bool awake) {
    MenuBarLabel l = from(m);
    l.tint = tint;
    l.colorful = d.boolean(SettingKey::menubarColorful);
    l.warning = warning;
    l.awake = awake;
    return l;
}

MetricMenuLabel MetricMenuLabel::from(MenuMetric metric, MetricReading reading, const Settings& d,
                                      const Rgb& tint) {
    const QString key = SettingKey::menubarItemStyle;
    return {metric, std::move(reading), d.contains(key) ? d.string(key) : QStringLiteral("iconValue"), tint,
            d.boolean(SettingKey::menubarColorful)};
}

LabelModel MetricMenuLabel::squareModel(double side) const {
    // Each style keeps what tells it from the others: the symbol with the value, the tag and the
    // value in one size, the symbol with its level bar, the bars of the last values, the small
    // tag over the larger value.
    const Rgb valueColor = MenuBarText::valueColour(reading.level, colorful, tint);
    const QString abbreviation = MenuMetrics::abbreviation(metric);
    const QString line = squareLine(reading.value);
    if (style == QLatin1String("value")) {
        // The one text of the wide label on two lines: the tag cut out of a plate, so that it
        // does not read as the small tag of "stacked".
        LabelModel m = verticalSquare(side);
        m.spacing = side / 22;
        E tag = squareText(side, abbreviation, side * 0.36, W::bold, valueColor);
        tag.plate = true;
        m.elements << tag << squareText(side, line, side * 0.46, W::semibold, valueColor);
        return m;
    }
    if (style == QLatin1String("icon")) {
        LabelModel m = square(side);
        E e = symbolOf(MenuMetrics::symbol(metric), side * 0.52, W::medium, tint);
        e.kind = K::levelIcon;
        e.width = side * 0.8;
        e.barThickness = std::max(2.0, side / 8);
        if (const auto fill = barFill()) e.barWidth = e.width * std::clamp(*fill, 0.08, 1.0);
        e.barColor = valueColor;
        m.elements << e;
        return m;
    }
    if (style == QLatin1String("graph")) {
        LabelModel m = verticalSquare(side);
        m.spacing = side / 22;
        if (reading.history.isEmpty()) {
            m.elements << squareText(side, line, side * 0.5, W::semibold, valueColor);
            return m;
        }
        // As many of the last values as bars 2.5 points apart fit across the square.
        const int fit = std::clamp(int((side - 4) / 2.5), 1, 14);
        const QList<double> last = reading.history.mid(std::max<qsizetype>(0, reading.history.size() - fit));
        QList<double> scaled;
        for (double v : last)
            scaled << (reading.historyMax != 0 ? v / reading.historyMax : 0);
        E bars = barsOf(scaled, colorful ? MenuMetrics::color(metric, tint.r > 0.5) : tint);
        bars.width = side - 2;
        bars.height = side * 0.5;
        m.elements << bars << squareText(side, line, side * 0.4, W::semibold, valueColor);
        return m;
    }
    if (style == QLatin1String("stacked"))
        return squareValue(side, abbreviation, reading.value, tint, valueColor);
    LabelModel m = verticalSquare(side);
    m.spacing = -side / 22;
    m.elements << symbolOf(MenuMetrics::symbol(metric), side * 0.4, W::medium, tint)
               << squareText(side, line, side * 0.42, W::semibold, valueColor);
    return m;
}

std::optional<double> MetricMenuLabel::barFill() const {
    if (!reading.level) return std::nullopt;
    // The battery's level is 1 − charge, so that its colours warn of an empty battery; its bar
    // shows the charge itself.
    return metric == MenuMetric::battery ? 1 - *reading.level : *reading.level;
}

QList<MenuMetric> MenuBarItems::shown(const SystemMonitor& m, const Settings& d) {
    QList<MenuMetric> out;
    if (!MenuBarPrefs::separate(d)) return out;
    for (MenuMetric metric : MenuBarPrefs::ordered(d))
        if (MenuBarPrefs::enabled(metric, d) && MetricReading::of(metric, m)) out << metric;
    return out;
}

LabelModel MenuBarLabel::model(const Settings& d) const {
    const QString style = d.string(SettingKey::menubarStyle);
    if (style == QLatin1String("icon")) return iconOnly(*this);
    if (style == QLatin1String("compact")) return compact(*this, d);
    return stacked(*this, d);
}

namespace {
// The one-letter tag a reading keeps where its full tag has no room: under its bar, or before
// its value on a line of the compact form.
QString letterOf(const QString& tag) {
    if (tag == QLatin1String("CHG")) return QStringLiteral("B+");
    if (tag == QLatin1String("FREE")) return QStringLiteral("D");
    if (tag.startsWith(QStringLiteral("↑"))) return QStringLiteral("N");
    return tag.left(1);
}

// A compact text as one line of a square: the letter of its tag against its value,
// the value's own spaces and a second part ("↑30K") left out. Texts without a tag ("52°",
// "↓1.2M ↑30K") keep what marks them.
QString compactLine(const QString& text) {
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0) return text;
    const QString head = text.left(blank), rest = text.mid(blank + 1);
    if (!head.front().isLetter()) return head;
    QString value = rest;
    value.remove(QLatin1Char(' '));
    return letterOf(head) + value;
}
} // namespace

LabelModel MenuBarLabel::squareModel(const Settings& d, double side) const {
    const QString style = d.string(SettingKey::menubarStyle);
    const bool marked = warning || awake;
    const QString markName = warning ? kWarning : kCup;
    if (style == QLatin1String("compact")) {
        // One line per reading, tag and value in one size, as the wide label's one line has
        // them; as many lines as stay legible (two in a slot of a common panel, three from 30
        // points), the tooltip keeping every value.
        const QStringList texts = compactTexts(*this, d);
        if (texts.isEmpty()) return squareSymbol(side, warning ? kWarning : kGauge, tint);
        LabelModel m = verticalSquare(side);
        const int lines = int(std::min<qsizetype>(texts.size(), side >= 30 ? 3 : 2));
        const double inner = side - 2 * m.padding;
        const double size = std::min(side * 0.45, inner / ((lines + (marked ? 0.8 : 0)) * 1.2));
        if (marked) m.elements << symbolOf(markName, size * 0.8, W::semibold, tint);
        for (int i = 0; i < lines; ++i)
            m.elements << squareText(side, compactLine(texts[i]), size, W::bold, tint);
        m.spacing = 0;
        return m;
    }
    // What the stacked label would show, in its order: one reading per column.
    QList<E> columns;
    if (style != QLatin1String("icon"))
        for (const E& e : stacked(*this, d).elements)
            if (e.kind == K::column || e.kind == K::netColumn) columns << e;
    if (columns.isEmpty()) return squareSymbol(side, warning ? kWarning : kGauge, tint);

    // The mini graph of the stacked style, when it is on: the processor's last values, as many
    // as have room across the square.
    QList<double> graph;
    if (on(d, SettingKey::menubarCpu) && on(d, SettingKey::menubarGraph)) {
        const int fit = std::clamp(int((side - 4) / 2.5), 1, 14);
        graph = cpuHistory.mid(std::max<qsizetype>(0, cpuHistory.size() - fit));
        if (graph.isEmpty()) graph << cpu;
    }
    const Rgb graphColour = colorful ? Palette::cpu() : tint;

    if (columns.size() == 1) {
        // One reading: its tag over its value, the warning or cup beside the tag, so the value
        // keeps the width of the square.
        const E& c = columns.first();
        E e =
            squareColumn(side, c.top, c.text, tint, c.kind == K::netColumn ? tint : c.color).elements.first();
        if (marked) e.symbol = markName;
        if (graph.isEmpty()) {
            LabelModel m = square(side);
            m.elements << e;
            return m;
        }
        LabelModel m = verticalSquare(side);
        E bars = barsOf(MiniBars::heights(graph), graphColour);
        bars.bars = MiniBars::heights(graph);
        bars.width = side - 2;
        bars.height = std::round(side * 0.34);
        e.topSize = std::max(5.0, side * 0.28);
        e.size = std::max(6.0, side * 0.4);
        m.spacing = 0;
        m.elements << bars << e;
        return m;
    }
    // More than one reading: one level bar each with its letter under it, so every switched-on
    // metric has its place and says which it is; the warning and the mini graph above them.
    struct Reading {
        double fill;
        Rgb colour;
    };
    const auto level = [&](const E& c) -> Reading {
        const Rgb colour = c.color;
        if (c.kind == K::netColumn) return {trafficFill(down + up), tint};
        if (c.top == QLatin1String("CPU")) return {cpu, colour};
        if (c.top == QLatin1String("MEM")) return {memory, colour};
        if (c.top == QLatin1String("GPU")) return {gpu.value_or(0), colour};
        if (c.top == QLatin1String("TEMP")) return {(cpuTemp.value_or(40) - 40) / 60, colour};
        if (c.top == QLatin1String("BAT") || c.top == QLatin1String("CHG")) return {battery.percent, colour};
        if (c.top == QLatin1String("FREE")) return {diskUsed.value_or(0), colour};
        return {(ssdTemp.value_or(30) - 30) / 40.0, colour};
    };
    LabelModel m = square(side);
    E bars;
    bars.kind = K::levels;
    bars.width = bars.height = side - 2 * m.padding;
    bars.color = tint;
    if (marked) bars.symbol = markName;
    bars.history = graph;
    bars.barColor = graphColour;
    for (const E& c : columns) {
        const Reading r = level(c);
        bars.bars << r.fill;
        bars.barColors << r.colour;
        bars.labels << letterOf(c.top);
    }
    m.elements << bars;
    return m;
}

QString MenuBarLabel::summary(const Settings& d) const {
    return compactTexts(*this, d).join(QStringLiteral("  "));
}

LabelModel MetricMenuLabel::model() const {
    LabelModel m;
    const Rgb valueColor = MenuBarText::valueColour(reading.level, colorful, tint);
    const QString symbol = MenuMetrics::symbol(metric);
    if (style == QLatin1String("value")) {
        m.elements << textOf(MenuMetrics::abbreviation(metric) + " " + reading.value, 12, W::medium,
                             valueColor);
    } else if (style == QLatin1String("icon")) {
        E e = symbolOf(symbol, 13, W::medium, tint);
        e.kind = K::levelIcon;
        if (const auto fill = barFill()) e.barWidth = 14 * std::clamp(*fill, 0.08, 1.0);
        e.barColor = valueColor;
        m.elements << e;
    } else if (style == QLatin1String("graph")) {
        m.spacing = 4;
        if (!reading.history.isEmpty()) {
            QList<double> scaled;
            for (double v : MiniBars::lastFourteen(reading.history))
                scaled << (reading.historyMax != 0 ? v / reading.historyMax : 0);
            m.elements << barsOf(scaled, colorful ? MenuMetrics::color(metric, tint.r > 0.5) : tint);
        }
        m.elements << textOf(reading.value, 11, W::semibold, valueColor);
    } else if (style == QLatin1String("stacked")) {
        m.elements << columnOf(MenuMetrics::abbreviation(metric), reading.value, 0, tint, valueColor);
    } else {
        m.spacing = 3;
        m.elements << symbolOf(symbol, 11, W::medium, tint)
                   << textOf(reading.value, 12, W::medium, valueColor);
    }
    return m;
}
