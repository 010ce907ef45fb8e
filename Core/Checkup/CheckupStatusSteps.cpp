// Steps 6 to 9: temperatures and fans, memory and background items, security, and backups with
// the wireless links.
#include "Core/Base/Fmt.h"
#include "Core/Bluetooth/BTDevice.h"
#include "Core/Checkup/CheckupSteps.h"
#include "Core/Monitor/MemoryReader.h"
#include "Core/Monitor/SensorReader.h"
#include "Core/WiFi/WiFiInfo.h"

#include <cmath>

using Status = CheckItem::Status;

namespace CheckupSteps {

std::optional<CheckGroup> thermals(const SensorSnapshot& sensors, double cpuLoad) {
    // Without a single sensor the whole group is dropped, fans and power included.
    if (sensors.sensors.isEmpty()) return std::nullopt;
    CheckGroup g{QStringLiteral("Temperatures & fans"), QStringLiteral("thermometer.medium"), {}};
    const QString section = QStringLiteral("Temperatures & Fans");
    // The load picks the limit: above 0.5 the CPU may reach 97 °C before it warns, otherwise only
    // 80 °C. So 85 °C passes at a load of 0.7 and warns at 0.2. Exactly 97 or 80 still passes, and
    // temperature alone never gives a failure.
    if (sensors.cpuTemp) {
        const double t = *sensors.cpuTemp;
        const QString value = Fmt::temp(t, 0);
        if (cpuLoad > 0.5)
            g.items << item("CPU temperature", value, "Measured while the CPU is busy.",
                            t > 97 ? Status::warn : Status::pass, section);
        else if (t > 80)
            g.items << item("CPU temperature", value,
                            "Hot while mostly idle — dust, dried thermal paste or a blocked fan.",
                            Status::warn, section);
        else
            g.items << item("CPU temperature", value, "Normal for the current load.", Status::pass, section);
    }
    for (const Fan& f : sensors.fans) {
        // Fan ids count from zero, so a fan without a place name and with id 0 is titled "Fan 1".
        const QString place = fanPlaceName(f, sensors.fans);
        const QString title = place.isEmpty() ? "Fan " + QString::number(f.id + 1) : place;
        // A fan is judged by what it cools. A graphics card stops its fan until the chip passes
        // the fan's start temperature, about 60 °C on current cards; stopped below it is normal.
        const std::optional<double> cooled = f.gpu ? sensors.gpuTemp : sensors.cpuTemp;
        const double warm = f.gpu ? 60 : 50;
        // Turning at all is enough to pass, and so is a missing temperature, since a stopped fan
        // cannot be judged without one. A stopped fan that cools the CPU passes at 49 °C and fails
        // at 50 °C; on a graphics card the change comes at 60 °C.
        const bool healthy = f.rpm > 0 || !cooled || *cooled < warm;
        g.items << item(
            title, QString::number(qint64(std::trunc(f.rpm))) + " RPM",
            healthy ? QStringLiteral("Spinning and reporting normally.")
            : f.gpu ? QStringLiteral("Not spinning while the graphics card is warm — the fan may be broken.")
                    : QStringLiteral("Not spinning while the computer is warm — the fan may be broken."),
            healthy ? Status::pass : Status::fail, section);
    }
    // Power is for information only and appears just when the sensors give a figure; its info
    // status keeps it out of the score.
    if (const auto watts = sensors.systemWatts())
        g.items << item("Power use", QString::asprintf("%.1f W", *watts), "Whole-system power right now.",
                        Status::info);
    return g;
}

CheckGroup performance(const MemorySample& m, const std::optional<QList<Checkup::StartupItem>>& startup) {
    CheckGroup g{QStringLiteral("Performance"), QStringLiteral("speedometer"), {}};
    const QString shortText = QStringLiteral("Your computer is short on memory for what's running.");
    const QString memSection = QStringLiteral("CPU & Memory");
    // This test must come first: the branches below would otherwise judge a pressure value that
    // was never read. Info is neither a failure nor a warning, so the score stays as it was.
    if (!m.measured || !m.pressureKnown)
        g.items << item(
            "Memory pressure", "Not available",
            "Rurodida couldn't read memory pressure from the system this run, so it isn't counted "
            "either way.",
            Status::info, memSection);
    else if (m.pressure < 2)
        g.items << item("Memory pressure", "Normal", "Plenty of memory for what's running.", Status::pass,
                        memSection);
    else if (m.pressure < 4)
        g.items << item("Memory pressure", "Warning", shortText, Status::warn, memSection);
    else
        g.items << item("Memory pressure", "Critical", shortText, Status::fail, memSection);

    // Swap has its own known flag and is judged even when pressure is not available. The advice
    // starts at a lower limit than the warning: 5 GB used shows the text but still passes, 9 GB
    // shows it and warns. Swap never gives a failure.
    if (m.swapKnown)
        g.items << item("Swap used", Fmt::bytes(m.swapUsed, 1),
                        m.swapUsed > 4e9
                            ? QStringLiteral("Heavy swapping wears the SSD and slows things down.")
                            : QString(),
                        m.swapUsed > 8e9 ? Status::warn : Status::pass);
    else
        g.items << item("Swap used", "Not available",
                        "Rurodida couldn't read swap usage this run, so it isn't counted either way.",
                        Status::info);

    const QString startupSection = QStringLiteral("Startup Items");
    // An absent list and an empty one differ: the first reads as not checked, the second counts 0
    // items and passes.
    if (!startup) {
        g.items << notChecked("Background items", startupSection);
    } else {
        int n = 0;
        for (const Checkup::StartupItem& s : *startup)
            if (!s.fromSystem && !s.disabled) ++n;
        // The remark comes before the warning here too: 10 items pass without a text, 11 to 15
        // pass with the advice to review them, and 16 or more warn.
        g.items << item(
            "Background items", QString::number(n),
            n >= 11 ? QStringLiteral("Many third-party items start with your computer. Review them in "
                                     "Startup Items.")
                    : QString(),
            n >= 16 ? Status::warn : Status::pass, startupSection);
    }
    return g;
}

CheckGroup security(const std::optional<QList<Checkup::SecurityCheck>>& checks,
                    const std::optional<QList<Checkup::ThreatFinding>>& findings) {
    using S = Checkup::SecurityCheck::Status;
    CheckGroup g{QStringLiteral("Security"), QStringLiteral("lock.shield"), {}};
    const QString securitySection = QStringLiteral("Security Check");
    if (!checks) {
        g.items << notChecked("Security settings", securitySection);
    } else {
        for (const Checkup::SecurityCheck& c : *checks) {
            // The backup item of the next group speaks for it.
            if (c.title == QLatin1String(kBackupsTitle)) continue;
            // Info and unknown both end as info, so a check that reached no verdict does not touch
            // the score. An explanation is passed on for every status except good, where the value
            // says enough.
            const Status s = c.status == S::good   ? Status::pass
                             : c.status == S::warn ? Status::warn
                             : c.status == S::bad  ? Status::fail
                                                   : Status::info;
            g.items << item(c.title, c.value, c.status == S::good ? QString() : c.explanation, s,
                            securitySection);
        }
    }
    const QString threatTitle = QStringLiteral("Adware & suspicious items");
    const QString threatSection = QStringLiteral("Malware Check");
    // The early return still hands back the settings items gathered above, so one missing source
    // does not hide the other.
    if (!findings) {
        g.items << notChecked(threatTitle, threatSection);
        return g;
    }
    // Only adware and suspicious findings are counted; info and review ones leave the result at
    // "None found". The worst kind sets the status while the number covers both: one adware and
    // two suspicious findings read "3 found" and fail, two suspicious ones alone read "2 found"
    // and warn.
    int a = 0, s = 0;
    for (const Checkup::ThreatFinding& f : *findings) {
        if (f.severity == Checkup::ThreatFinding::Severity::adware) ++a;
        if (f.severity == Checkup::ThreatFinding::Severity::suspicious) ++s;
    }
    if (a > 0)
        g.items << item(threatTitle, QString::number(a + s) + " found",
                        "Known adware is installed. Open Malware Check to remove it.", Status::fail,
                        threatSection);
    else if (s > 0)
        g.items << item(threatTitle, QString::number(s) + " found",
                        "Some background items behave like adware. Review them in Malware Check.",
                        Status::warn, threatSection);
    else
        g.items << item(threatTitle, "None found", {}, Status::pass, threatSection);
    return g;
}

CheckGroup backupAndConnectivity(const std::optional<Checkup::BackupStatus>& backup,
                                 const std::optional<WiFiInfo>& wifi,
                                 const std::optional<BluetoothReading>& bluetooth, const QDateTime& now) {
    CheckGroup g{
        QStringLiteral("Backup & connectivity"), QStringLiteral("externaldrive.badge.timemachine"), {}};
    const QString backupTitle = QLatin1String(kBackupsTitle), backupSection = QStringLiteral("Backup");
    const QString stale =
        QStringLiteral("Your last backup is more than a week old. Connect your backup drive.");
    // The order of these branches matters: each one rules out a case the next relies on, so the
    // backup is only read once it is known to be there, and its date only once one exists.
    if (!backup)
        g.items << notChecked(backupTitle, backupSection);
    else if (!backup->configured)
        g.items << item(backupTitle, "Not set up",
                        "Nothing is backed up. See Backup to find out what drive you need.", Status::fail,
                        backupSection);
    else if (!backup->lastBackup)
        g.items << item(backupTitle, "Set up", stale, Status::warn, backupSection);
    else {
        // 604800 seconds are seven days. A backup exactly seven days old is still fresh, and one
        // dated after now gives a negative span and counts as fresh as well.
        const bool fresh = backup->lastBackup->msecsTo(now) <= qint64(604800) * 1000;
        g.items << item(backupTitle, "Last backup " + Fmt::relativeDate(*backup->lastBackup, now),
                        fresh ? QStringLiteral("Backups are up to date.") : stale,
                        fresh ? Status::pass : Status::warn, backupSection);
    }

    const QString wifiSection = QStringLiteral("Wi-Fi & Speed Test");
    // A network name is looked at before the power state, so with a name the signal quality is
    // shown and the power state only chooses between pass and warn. Being switched on without a
    // connection passes, since the hardware works; missing hardware and Wi-Fi switched off warn.
    // No branch fails.
    if (!wifi)
        g.items << notChecked("Wi-Fi", wifiSection);
    else if (!wifi->available)
        g.items << item("Wi-Fi", "No Wi-Fi hardware", {}, Status::warn, wifiSection);
    else if (wifi->ssid)
        g.items << item("Wi-Fi", wifi->quality().label + " signal", {},
                        wifi->poweredOn ? Status::pass : Status::warn, wifiSection);
    else if (wifi->poweredOn)
        g.items << item("Wi-Fi", "On, not connected", {}, Status::pass, wifiSection);
    else
        g.items << item("Wi-Fi", "Off", {}, Status::warn, wifiSection);

    const QString btSection = QStringLiteral("Bluetooth Devices");
    // A reading that was not measured is treated like an absent one, so its on flag is not
    // mistaken for Bluetooth being off.
    if (!bluetooth || !bluetooth->measured) {
        g.items << notChecked("Bluetooth", btSection);
    } else {
        // The number of paired devices is only a remark; with none the detail stays empty and the
        // status still follows the on flag alone.
        const qsizetype n = bluetooth->devices.size();
        g.items << item("Bluetooth", bluetooth->on ? "Working" : "Off",
                        n > 0 ? Fmt::count(n, "paired device") + "." : QString(),
                        bluetooth->on ? Status::pass : Status::warn, btSection);
    }
    return g;
}

} // namespace CheckupSteps
