// Steps 3 to 5: the battery, the drive and the startup volume, and how often things crashed.
#include "Core/Base/Fmt.h"
#include "Core/Checkup/CheckupSteps.h"
#include "Core/Fans/SSDInfo.h"
#include "Core/Monitor/BatteryReader.h"
#include "Core/Monitor/VolumeReader.h"

#include <cmath>

using Status = CheckItem::Status;

namespace CheckupSteps {

// A computer without a battery gets no group at all, while one whose battery lacks some readings
// still gets a group, with those rows marked as not judged. Capacity, cycles, condition and
// temperature are judged separately, so a worn battery can pass one row and fail another.
std::optional<CheckGroup> battery(const BatteryInfo& b, bool appleHardware) {
    if (!b.present) return std::nullopt;
    CheckGroup g{QStringLiteral("Battery"), QStringLiteral("battery.75"), {}};
    const QString section = QStringLiteral("Battery");
    const double D = b.designCapacity, M = b.maxCapacity;
    if (D < 1) {
        // Without a design capacity nothing was measured: no verdict, not a failing one.
        g.items << notChecked("Battery capacity", section);
    } else {
        // The capacity share picks the status before any rounding for display. With 5000 mAh by
        // design, 4200 gives 0.84 and passes, 3600 gives 0.72 and warns, 3400 gives 0.68 and
        // fails.
        const double r = M / D;
        const Status s = r >= 0.8 ? Status::pass : r >= 0.7 ? Status::warn : Status::fail;
        QString detail = "Holds " + Fmt::number(M) + " of " + Fmt::number(D) + " mAh.";
        if (appleHardware) detail += QStringLiteral(" Below 80% Apple considers it worn.");
        // A new battery can hold more than its design value: 5100 of 5000 gives 1.02, which is
        // capped here so the row never claims more than all of it. The detail text keeps the
        // uncapped figures.
        g.items << item("Battery capacity", Fmt::percentDown(std::min(1.0, r)) + " of new", detail, s,
                        section);
    }

    const int C = b.cycleCount, R = b.designCycleCount;
    const QString plenty = QStringLiteral("Plenty of cycles left.");
    if (R < 1) {
        // Without a rated count there is nothing to measure the count against: shown, not judged.
        g.items << item("Charge cycles", QString::number(C),
                        QStringLiteral("The system gives no rated cycle count to compare with."),
                        Status::info, section);
    } else {
        // Both counts are integers, so without the casts 850 of 1000 would divide to 0 and look
        // unused.
        const double q = double(C) / double(R);
        // Between 0.7 and 0.8 the count already warns; neither sentence fits it.
        const QString detail = q > 0.8 ? QStringLiteral("Close to the rated cycle count — expect a battery "
                                                        "replacement soon.")
                               : q > 0.7 ? QString()
                                         : plenty;
        // The status has its own limits, apart from those of the sentence. With 1000 rated cycles,
        // 700 still passes, 750 warns without a sentence, 850 warns with the replacement notice,
        // and 950 fails with that same notice.
        const Status s = q > 0.9 ? Status::fail : q > 0.7 ? Status::warn : Status::pass;
        g.items << item("Charge cycles", QString::number(C) + " of ~" + QString::number(R), detail, s,
                        section);
    }

    // The lower-case copy serves only the comparison; the row shows the condition as the system
    // wrote it. An empty condition counts as good and is shown as "Normal".
    const QString T = b.condition, lower = T.toLower();
    const bool good = lower.contains("normal") || T.isEmpty() || lower == "good";
    g.items << item("System battery condition", T.isEmpty() ? QStringLiteral("Normal") : T,
                    good ? QStringLiteral("The system reports no problem.")
                         : QStringLiteral("The system recommends a battery service."),
                    good ? Status::pass : Status::fail);

    // A temperature of zero or less is taken as no reading and leaves the row out. Exactly 45
    // still passes, and heat alone can at most warn.
    if (b.temperature > 0)
        g.items << item("Battery temperature", Fmt::temp(b.temperature, 0), {},
                        b.temperature > 45 ? Status::warn : Status::pass);
    return g;
}

// "No" is looked for first because the output may describe several drives: one without TRIM makes
// the whole answer off, even beside another that has it. None means that neither line was found,
// which lets the caller in machineOptions turn to rootTrim instead.
std::optional<Checkup::Trim> parseTrimProfile(const QString& output) {
    if (output.contains("TRIM Support: No")) return Checkup::Trim::off;
    if (output.contains("TRIM Support: Yes")) return Checkup::Trim::on;
    return std::nullopt;
}

CheckGroup storage(const StorageFacts& facts) {
    CheckGroup g{QStringLiteral("Storage"), QStringLiteral("internaldrive"), {}};
    const QString ssdSection = QStringLiteral("SSD Health");
    // Only the first drive in the list is judged, so the order in which the reader returns drives
    // decides which one the buyer sees.
    if (!facts.ssds.isEmpty()) {
        const SSDInfo& d = facts.ssds.first();
        const int used = d.percentageUsed;
        // The wear figure may exceed 100 on a drive used past its rated endurance. At 120 the
        // difference would be -0.2, so it is held at 0. The status below works on the raw figure:
        // 69 passes, 70 warns, 90 fails.
        g.items << item("SSD life left", Fmt::percent(std::max(0.0, 1.0 - used / 100.0), 0),
                        d.verdict().detail,
                        used >= 90   ? Status::fail
                        : used >= 70 ? Status::warn
                                     : Status::pass,
                        ssdSection);
        // Either counter being nonzero is enough to fail the row, so a drive with a critical
        // warning fails even when it has no media errors.
        const bool clean = d.mediaErrors == 0 && d.criticalWarning == 0;
        g.items << item(
            "SSD errors",
            clean ? QStringLiteral("None")
                  : QString::number(qint64(std::floor(d.mediaErrors))) + QStringLiteral(" errors"),
            clean ? QStringLiteral("No read errors or warnings reported by the drive.")
                  : QStringLiteral("The drive reports errors. Back up immediately and avoid buying "
                                   "this computer."),
            clean ? Status::pass : Status::fail, ssdSection);
        // This total has no limit to be measured against here, so it is given as information and
        // cannot change the verdict.
        g.items << item("Data written", Fmt::bytes(d.bytesWritten, 1),
                        "Total written over the drive's life (" + Fmt::hours(d.powerOnHours) +
                            " powered on).",
                        Status::info);
        g.items << item(
            "Unsafe shutdowns", Fmt::number(d.unsafeShutdowns),
            "Times the computer lost power without shutting down. A high number can mean a failing "
            "battery or crashes.",
            d.unsafeShutdowns > 300 ? Status::warn : Status::pass);
    } else {
        // A drive that was found but not readable is told apart from one that offers no health
        // data. Both cases stay at info, so missing data never counts against the computer.
        g.items << item("SSD health", "Not available",
                        facts.unreadableDrives
                            ? QStringLiteral("Rurodida couldn't read this drive's health data, "
                                             "so it isn't counted either way.")
                            : QStringLiteral("This drive doesn't report SMART data."),
                        Status::info);
    }

    // When the TRIM state is unknown neither branch runs and the row is left out, as happens when
    // rootTrim finds a spinning disk.
    if (facts.trim == Checkup::Trim::off)
        g.items << item("TRIM", "Off",
                        "SSD without TRIM — it slows down over time. Run `sudo systemctl enable --now "
                        "fstrim.timer` in a terminal.",
                        Status::warn);
    else if (facts.trim == Checkup::Trim::on)
        g.items << item("TRIM", "On", "The SSD can keep itself fast.", Status::pass);

    // Other volumes are skipped and the loop stops at the first root volume, so there is at most
    // one free space row, and none when the list has no root.
    for (const VolumeInfo& v : facts.volumes) {
        if (!v.isRoot) continue;
        // Two different figures are at work: F is the amount shown to the user, while f, the free
        // share, alone picks the status. An absent share counts as 0.
        const double F = v.availableImportant, f = v.usage().freeShare.value_or(0);
        QString value = Fmt::bytes(F, 1) + " of " + Fmt::bytes(v.total, 1);
        if (const QString reserved = v.reservedText(); !reserved.isEmpty()) value += " · " + reserved;
        const QString section = QStringLiteral("Storage");
        // With a share of 0.08 the row fails, at 0.15 it warns without a sentence, and from 0.2
        // upward it passes.
        if (f < 0.1)
            g.items << item("Free space", value, "Almost full — the system slows down and updates may fail.",
                            Status::fail, section);
        else if (f < 0.2) // Short of room, though not yet in trouble: neither sentence fits.
            g.items << item("Free space", value, {}, Status::warn, section);
        else
            g.items << item("Free space", value, "Enough room for updates and swap.", Status::pass, section);
        break;
    }
    return g;
}

CheckItem diskSpeed(const Checkup::DiskSpeed& r, const QString& verdictDetail) {
    // Cutting off the fraction keeps text and status in step: 149.9 is shown as 149 beside its
    // warning, where rounding would show 150, a speed that passes.
    const auto whole = [](double v) { return QString::number(qint64(std::trunc(v))); };
    // Read speed alone decides the status. The write speed is displayed but not judged, and a slow
    // drive warns rather than fails.
    return item("Disk speed", "Read " + whole(r.readMBps) + " MB/s · Write " + whole(r.writeMBps) + " MB/s",
                verdictDetail, r.readMBps < 150 ? Status::warn : Status::pass, QStringLiteral("SSD Health"));
}

QString diskSpeedSkippedDetail() {
    return QStringLiteral("You chose to skip the disk speed test, so it isn't counted either way.");
}

// Uses the same title and section as diskSpeed, so a skipped test takes the place of the measured
// row.
CheckItem diskSpeedSkipped() {
    return item("Disk speed", QStringLiteral("Skipped"), diskSpeedSkippedDetail(), Status::info,
                QStringLiteral("SSD Health"));
}

// For panics and crashes, none and zero mean different things: none says nothing on this computer
// collects reports and gives a row that isn't judged, while zero is a real count and passes.
CheckGroup stability(const Checkup::Stability& s) {
    CheckGroup g{QStringLiteral("Stability"), QStringLiteral("waveform.path.ecg"), {}};
    const QString panicsTitle = QStringLiteral("Kernel panics (last 90 days)");
    if (!s.panics) {
        g.items << notChecked(panicsTitle);
    } else {
        const int P = *s.panics;
        // One or two panics warn, three or more fail. The plural ending is dropped for exactly
        // one.
        g.items << item(panicsTitle, QString::number(P),
                        P == 0 ? QStringLiteral("No system crashes. A good sign the hardware is healthy.")
                               : "The whole computer crashed and restarted " + QString::number(P) + " time" +
                                     (P == 1 ? "" : "s") +
                                     ". Repeated panics often point to faulty memory, logic board or a bad "
                                     "accessory.",
                        P == 0   ? Status::pass
                        : P <= 2 ? Status::warn
                                 : Status::fail);
    }
    // App crashes are blamed on software, so they never fail the computer: up to 30 pass, and 31
    // or more warn.
    const QString crashesTitle = QStringLiteral("App crashes (last 90 days)");
    if (!s.crashes)
        g.items << notChecked(crashesTitle);
    else
        g.items << item(crashesTitle, QString::number(*s.crashes),
                        "Individual apps that quit unexpectedly. Usually a software issue, not hardware.",
                        *s.crashes > 30 ? Status::warn : Status::pass);
    if (s.uptime <= 0) {
        g.items << notChecked("Uptime");
    } else {
        // The limit is 30 days in seconds, 30 × 86400. An uptime of 31 days, 2678400 seconds,
        // warns, while exactly 30 days passes.
        const bool long_ = s.uptime > 2592000;
        g.items << item("Uptime", Fmt::hours(s.uptime / 3600),
                        long_ ? QStringLiteral("Restarting every few weeks keeps the system fresh.")
                              : QString(),
                        long_ ? Status::warn : Status::pass);
    }
    return g;
}

} // namespace CheckupSteps
