#include "Core/MenuBar/PopoverRows.h"

#include "Core/Base/Fmt.h"
#include "Core/MenuBar/MenuBarPrefs.h"
#include "Core/MenuBar/MenuBarText.h"
#include "Core/Monitor/SystemMonitor.h"

#include <QLocale>
#include <algorithm>

QString PopoverRows::cpuValue(const SystemMonitor& m) {
    QString s = Fmt::percent(m.cpu().total, 0);
    if (auto t = m.sensors().cpuTemp) s += QStringLiteral(" · ") + Fmt::temp(*t, 0);
    return s;
}

QString PopoverRows::batterySummary(const BatteryInfo& b, const QDateTime& now) {
    QString s = Fmt::percent(b.percent, 0) + QStringLiteral(" · health ") +
                Fmt::percentDown(MenuBarText::health(b)) + QStringLiteral(" · ") +
                QString::number(b.cycleCount) + QStringLiteral(" cycles");
    if (b.isCharging && b.timeToFull > 0)
        s += QStringLiteral(" · full ") +
             QLocale().toString(now.addSecs(qint64(b.timeToFull) * 60).time(), QLocale::ShortFormat);
    else if (!b.isPluggedIn && b.timeRemaining > 0)
        s += QStringLiteral(" · ") + Fmt::duration(b.timeRemaining) + QStringLiteral(" left");
    return s;
}

QString PopoverRows::ssdValue(const SSDInfo& ssd) {
    return Fmt::percent(std::max(0.0, 1 - ssd.percentageUsed / 100.0), 0) + QStringLiteral(" life · ") +
           QString::number(ssd.temperature) + QStringLiteral("°C · ") + ssd.verdict().title;
}

QString PopoverRows::fansValue(const QList<Fan>& fans) {
    QStringList parts;
    for (const Fan& f : fans)
        parts << MenuBarText::wholeRpm(f.rpm) + QStringLiteral(" rpm");
    return parts.join(QStringLiteral(" · "));
}

DiskBar PopoverRows::diskBar(const VolumeInfo& v, bool dark) {
    DiskBar bar;
    const VolumeInfo::Usage u = v.usage();
    bar.total = u.capacity;
    bar.used = u.usedSegment;
    bar.purgeable = u.purgeable;
    if (u.share) {
        const double f = *u.share;
        bar.usedColor = f >= 0.92 ? Palette::bad(dark) : f >= 0.8 ? Palette::warn(dark) : Palette::good(dark);
    } else {
        bar.usedColor = Palette::good(dark);
    }
    return bar;
}

QList<PopoverRow> PopoverRows::rows(const SystemMonitor& m, const Settings& s, bool dark,
                                    const QDateTime& now) {
    using X = PopoverRow::Extra;
    QList<PopoverRow> out;
    auto add = [&](const char* title, const QString& value, const Rgb& c, Section sec, X extra) {
        const QString t = QString::fromLatin1(title);
        if (!MenuBarPrefs::isRowHidden(t, s)) out << PopoverRow{t, value, c, sec, extra};
    };
    add("CPU", cpuValue(m), Palette::cpu(), Section::performance, X::cpuSparkline);
    add("Memory", Fmt::mem(m.memory().used) + QStringLiteral(" · ") + MenuBarText::pressureWord(m.memory()),
        Palette::memory(), Section::performance, X::memSparkline);
    add("Network",
        QStringLiteral("↓ ") + Fmt::rate(m.netDown()) + QStringLiteral("  ↑ ") + Fmt::rate(m.netUp()),
        Palette::network(), Section::network, X::netSparkline);
    if (auto v = m.rootVolume())
        add("Disk", Fmt::bytes(v->availableImportant, 1) + QStringLiteral(" free"), Palette::disk(),
            Section::storage, X::diskBar);
    if (m.battery().present)
        add("Battery", batterySummary(m.battery(), now), Palette::battery(), Section::battery, X::batteryBar);
    if (auto g = MenuBarText::busiestGpu(m.gpus()))
        add("GPU", Fmt::percent(*g, 0), Palette::memory(), Section::gpu, X::gpuSparkline);
    if (!m.ssds().isEmpty()) add("SSD", ssdValue(m.ssds().first()), Palette::ssd(), Section::ssd, X::none);
    if (!m.sensors().fans.isEmpty())
        add("Fans", fansValue(m.sensors().fans), Palette::grey(dark), Section::sensors, X::none);
    return out;
}
