/*
 * Each check function turns one kind of reading into a HealthCheck with a status, a text and the
 * points it costs. The HealthAssessment constructor runs them in a fixed order and subtracts the
 * points of the scored, available checks from 100. The lists, headline texts and coverage line are
 * then worked out from the stored checks on each call, so they need no order among themselves.
 * Before the first sample there are no checks and no score, and the texts say so or stay empty.
 * Status and points are set separately: a normal check may still cost points, and an unscored one
 * may still be a concern.
 */
#include "Core/Monitor/HealthAssessment.h"
#include "Core/Base/Fmt.h"

#include <algorithm>
#include <cmath>

namespace {

const QString dot = QString::fromUtf8(" \u00B7 ");

// Judges the battery by full-charge capacity against design capacity. The cycle count is only
// shown and affects neither status nor points.
HealthCheck batteryCheck(const BatteryInfo& b, bool apple) {
    // These values are positional and follow HealthCheck's field order; several neighbours are
    // strings, so a swapped pair would still compile. Starting as unavailable with 0 points lets
    // the early returns fill in only the texts.
    HealthCheck c{"battery",
                  "Battery",
                  "battery.75",
                  ReadingHealth::unavailable,
                  {},
                  std::nullopt,
                  "The battery's own gauge",
                  true,
                  0,
                  Section::battery,
                  {}};
    if (!b.present) {
        c.reading = "No battery reported";
        c.explanation =
            QString::fromUtf8("This computer doesn't report a battery \u2014 for example a desktop "
                              "computer. Nothing is wrong; there is simply nothing to measure.");
        return c;
    }
    // Keeps a zero or negative design capacity out of the division below, and a missing
    // full-charge figure from reading as a dead battery.
    if (b.designCapacity <= 0 || b.maxCapacity <= 0) {
        c.reading = "Capacity not reported";
        c.explanation =
            "This computer reports a battery but not its full-charge capacity, so Rurodida can't judge its "
            "health. That's a missing reading, not a clean bill of health.";
        return c;
    }
    // A new battery can hold more than its design capacity; the cap keeps it from showing over
    // 100%.
    const double h = std::min(double(b.maxCapacity) / double(b.designCapacity), 1.0);
    // Both bounds are strict, so exactly 0.8 is still normal and exactly 0.7 is notable.
    c.status = h < 0.7 ? ReadingHealth::action : h < 0.8 ? ReadingHealth::notable : ReadingHealth::normal;
    c.reading =
        Fmt::percentDown(h) + " of original capacity" + dot + QString::number(b.cycleCount) + " cycles";
    const QString service = apple ? QStringLiteral("Apple recommends service below 80%.")
                                  : QStringLiteral("A battery below 80% is usually due for service.");
    if (c.status == ReadingHealth::notable)
        c.explanation =
            "Your battery has lost some capacity over time, which is normal for lithium batteries. " +
            service + " Nothing to do today; expect a little less time between charges.";
    else if (c.status == ReadingHealth::action)
        c.explanation =
            "Your battery holds " + Fmt::percentDown(h) + " of the charge it did when new. " + service +
            QString::fromUtf8(" It still works \u2014 it just runs for less time between charges.");
    // Points start below 95% capacity, well before the status changes: 0.6 for each percent lost.
    // At h = 0.85 the check is normal yet costs (0.95 - 0.85) * 100 * 0.6 = 6 points; at 0.95 or
    // more it costs nothing.
    c.pointsLost = std::max(0.95 - h, 0.0) * 100 * 0.6;
    return c;
}

// Judges the first drive in the list only; the order the caller supplies therefore decides which
// drive is scored.
HealthCheck ssdCheck(const QList<SSDInfo>& ssds) {
    HealthCheck c{"ssd",
                  "SSD health",
                  "internaldrive",
                  ReadingHealth::unavailable,
                  {},
                  std::nullopt,
                  "The drive's own SMART data",
                  true,
                  0,
                  Section::ssd,
                  {}};
    if (ssds.isEmpty()) {
        c.reading = "SMART not reported";
        c.explanation =
            QString::fromUtf8("This drive doesn't report SMART health data (some external and RAID drives "
                              "don't). Rurodida can't judge its wear \u2014 that is a missing reading, "
                              "not a clean bill of health.");
        return c;
    }
    const SSDInfo& d = ssds.first();
    double base = 0;
    // Tested in order of severity. A critical warning must come first, because it alone adds the
    // 40 base points; behind the spare test, a drive with both faults would lose them.
    if (d.criticalWarning != 0) {
        c.status = ReadingHealth::action;
        base = 40;
    } else if (d.spareThreshold > 0 && d.availableSpare <= d.spareThreshold) {
        c.status = ReadingHealth::action;
    } else if (d.percentageUsed >= 70) {
        c.status = ReadingHealth::notable;
    } else {
        c.status = ReadingHealth::normal;
    }
    // The wear figure can pass 100% once a drive outlives its rating, so the life left is held at
    // 0 rather than going negative.
    c.reading = Fmt::percent(std::max(1 - d.percentageUsed / 100.0, 0.0), 0) + " life left" + dot +
                Fmt::bytes(d.bytesWritten, 1) + " written";
    if (c.status == ReadingHealth::notable)
        c.explanation =
            "The drive has taken " + QString::number(d.percentageUsed) +
            QString::fromUtf8("% of its rated writes. That is wear, not a fault \u2014 keep regular "
                              "backups and watch the number.");
    else if (c.status == ReadingHealth::action)
        c.explanation = d.verdict().detail;
    c.source = "The drive's own SMART data (the hardware's own report)";
    // Wear costs points at every status: 80% used is notable and costs 24, while a critical
    // warning at 10% used costs 40 + 3 = 43. Wear above 100% keeps adding.
    c.pointsLost = base + 0.3 * d.percentageUsed;
    return c;
}

// Judges the root volume by the share of space still free. An empty optional means the volume was
// not read, which is reported as unavailable rather than as a full disk.
HealthCheck diskCheck(const std::optional<VolumeInfo>& root) {
    HealthCheck c{"disk",
                  "Startup disk",
                  "internaldrive",
                  ReadingHealth::unavailable,
                  {},
                  std::nullopt,
                  "The system's volume data",
                  true,
                  0,
                  Section::storage,
                  {}};
    if (!root) {
        c.reading = "Not read";
        c.explanation =
            "Rurodida couldn't read your disks. This fills in on the next refresh, or from the Storage "
            "screen.";
        return c;
    }
    const double free = root->availableImportant;
    const double total = root->total;
    // The share of what the user can fill, as df counts it: a reserve only root may write is
    // neither free for them nor theirs.
    const double ratio = root->usage().freeShare.value_or(free > 0 ? 1 : 0);
    // Exactly 0.1 is notable and exactly 0.2 is normal. The points below repeat these two bounds,
    // so change both places together.
    c.status = ratio < 0.1   ? ReadingHealth::action
               : ratio < 0.2 ? ReadingHealth::notable
                             : ReadingHealth::normal;
    c.reading = Fmt::bytes(free, 1) + " free of " + Fmt::bytes(total, 1);
    if (const QString reserved = root->reservedText(); !reserved.isEmpty()) c.reading += " · " + reserved;
    if (c.status == ReadingHealth::notable)
        c.explanation = Fmt::bytes(free, 1) +
                        " is free. It's worth clearing some space before the system needs it for an "
                        "update.";
    else if (c.status == ReadingHealth::action)
        c.explanation =
            "Only " + Fmt::bytes(free, 1) +
            " is free. The system needs room for updates, swap and snapshots; free some space soon.";
    // Fixed steps rather than a slope: a ratio of 0.15 costs 6 points, 0.05 costs 15.
    c.pointsLost = ratio < 0.1 ? 15 : ratio < 0.2 ? 6 : 0;
    return c;
}

// Combines the pressure level with swap in use. Pressure is required for a verdict; swap is
// optional and its absence only marks the check as partly measured.
HealthCheck memoryCheck(const MemorySample& m) {
    HealthCheck c{"memory",
                  "Memory",
                  "memorychip",
                  ReadingHealth::unavailable,
                  {},
                  std::nullopt,
                  "The system's memory statistics",
                  true,
                  0,
                  Section::performance,
                  {}};
    if (!m.measured || !m.pressureKnown) {
        c.reading = "Not read";
        c.explanation =
            "The system didn't return memory pressure this time. Rurodida shows nothing rather than "
            "assuming memory is fine.";
        return c;
    }
    const int p = m.pressure;
    const double w = m.swapUsed;
    // More than 4 GB in decimal bytes. Unknown swap counts as not heavy, so it can't add points.
    const bool heavy = m.swapKnown && w > 4'000'000'000.0;
    // Pressure picks the status, and heavy swap adds 5 points at any level: level 2 costs 6, or 11
    // with heavy swap. With pressure below 2, heavy swap alone makes the check notable.
    if (p >= 4) {
        c.status = ReadingHealth::action;
        c.pointsLost = heavy ? 20 : 15;
    } else if (p == 2 || p == 3) {
        c.status = ReadingHealth::notable;
        c.pointsLost = heavy ? 11 : 6;
    } else if (heavy) {
        c.status = ReadingHealth::notable;
        c.pointsLost = 5;
    } else {
        c.status = ReadingHealth::normal;
    }
    c.reading = QString("Pressure: ") + (p >= 4 ? "Critical" : (p == 2 || p == 3) ? "Warning" : "Normal");
    if (!m.swapKnown)
        c.reading += dot + "swap not read";
    else if (w > 0)
        c.reading += dot + Fmt::bytes(w, 1) + " swapped";
    // Heavy swap is explained first, so it wins over the general pressure text when both made the
    // check notable. This branch must stay ahead of the plain notable one.
    if (c.status == ReadingHealth::notable && heavy)
        c.explanation =
            "Your computer is using " + Fmt::bytes(w, 1) +
            QString::fromUtf8(" of swap \u2014 it's moving memory to disk because it's short on RAM. More "
                              "memory would help.");
    else if (c.status == ReadingHealth::notable)
        c.explanation =
            "Memory pressure is elevated. It often passes on its own, but it's worth seeing which apps "
            "are using the most.";
    else if (c.status == ReadingHealth::action)
        c.explanation =
            "The system is working hard to fit everything in memory. Closing apps you're not using will "
            "help right now.";
    // The status and points still stand, but this entry moves an otherwise normal check from
    // normal() to incompletelyMeasured().
    if (!m.swapKnown) c.missingParts = {"swap"};
    return c;
}

// Maps the system's own thermal state to a status. The check is outside the score, so it costs no
// points, yet it can still raise a concern and change the headline.
HealthCheck coolingCheck(ThermalState t) {
    HealthCheck c{"thermal",
                  "Cooling",
                  "thermometer.medium",
                  ReadingHealth::normal,
                  {},
                  std::nullopt,
                  "The system's thermal management",
                  false,
                  0,
                  Section::sensors,
                  {}};
    switch (t) {
    case ThermalState::nominal:
        c.reading = "System: Normal";
        break;
    // Slight warmth keeps the initial normal status; only the reading text differs.
    case ThermalState::fair:
        c.reading = "System: Slightly warm";
        break;
    case ThermalState::serious:
        c.status = ReadingHealth::notable;
        c.reading = "System: Managing heat";
        c.explanation =
            "The system is managing extra heat. It's common during heavy work; the computer slows down "
            "rather than damaging itself.";
        break;
    case ThermalState::critical:
        c.status = ReadingHealth::action;
        c.reading = "System: Reducing performance";
        c.explanation =
            "The system says it is limiting performance to cool the computer. Move it somewhere better "
            "ventilated and close heavy apps.";
        break;
    default:
        c.reading = "System: Unknown";
        break;
    }
    return c;
}

// Judges the CPU temperature by fixed limits. Like cooling it stays outside the score, so a hot
// processor shows up in the concerns and the headline but not in the number.
HealthCheck cpuTempCheck(const SensorSnapshot& s) {
    HealthCheck c{"cputemp",
                  "CPU temperature",
                  "thermometer.medium",
                  ReadingHealth::unavailable,
                  {},
                  std::nullopt,
                  "Temperature sensor",
                  false,
                  0,
                  Section::sensors,
                  {}};
    // A non-finite reading is as good as none: it must not pass as a cool processor.
    if (!s.cpuTemp || !std::isfinite(*s.cpuTemp)) {
        c.reading = "No sensor exposed";
        c.explanation =
            QString::fromUtf8("This computer doesn't expose a CPU temperature sensor to apps. Rurodida "
                              "can't show a number here \u2014 that's not the same as it being cool.");
        return c;
    }
    const double t = *s.cpuTemp;
    // 90 is already notable and 98 already action. Both comparisons are false for NaN, which would
    // come out as normal without the finite test above.
    c.status = t >= 98 ? ReadingHealth::action : t >= 90 ? ReadingHealth::notable : ReadingHealth::normal;
    c.reading = Fmt::temp(t, 0);
    if (c.status == ReadingHealth::notable)
        c.explanation = "The processor is running warm (" + Fmt::temp(t, 0) +
                        "). Normal under load; worth a look if it stays here while idle.";
    else if (c.status == ReadingHealth::action)
        c.explanation =
            "The processor is very hot (" + Fmt::temp(t, 0) +
            QString::fromUtf8("). The system will slow it down to protect it \u2014 usually a sign of heavy "
                              "load or blocked vents.");
    return c;
}

QVariantList variants(const QList<HealthCheck>& list) {
    QVariantList out;
    for (const HealthCheck& c : list)
        out.append(QVariant::fromValue(c));
    return out;
}

} // namespace

// These strings are what the status and worst properties hand to QML, so renaming one affects code
// that compares them.
QString readingHealthName(ReadingHealth h) {
    switch (h) {
    case ReadingHealth::normal:
        return "normal";
    case ReadingHealth::notable:
        return "notable";
    case ReadingHealth::action:
        return "action";
    case ReadingHealth::unavailable:
        return "unavailable";
    case ReadingHealth::pending:
        return "pending";
    }
    // Reached only by a value outside the enumerators. With no default case in the switch,
    // compilers can warn when a new enumerator is left out.
    return "unavailable";
}

// Without a first sample the checks stay empty and the score unset, which the other methods
// recognise through ready.
HealthAssessment::HealthAssessment(const HealthInput& in) {
    ready = in.hasSampled;
    if (!ready) return;
    // This order is also the order of every list and of the titles named in headlineDetail().
    checks = {batteryCheck(in.battery, in.appleHardware),
              ssdCheck(in.ssds),
              diskCheck(in.rootVolume),
              memoryCheck(in.memory),
              coolingCheck(in.thermal),
              cpuTempCheck(in.sensors)};
    double lost = 0;
    int counted = 0;
    for (const HealthCheck& c : checks) {
        // An unavailable check neither costs nor earns points, and the rest are not rescaled to
        // make up for it. scoredCount() uses the same condition; keep the two in step or the
        // coverage line will misstate what the score rests on.
        if (!c.inScore || c.status == ReadingHealth::unavailable) continue;
        lost += c.pointsLost;
        ++counted;
    }
    // With nothing measured the score stays empty; going on would give a perfect 100.
    if (counted == 0) return;
    // Losses of 9 for a battery at 80%, 3 for a drive at 10% wear and 6 for a disk with 15% free
    // give 100 - 18 = 82. The clamp holds the score at 0 when losses pass 100.
    const double s = std::clamp(100 - lost, 0.0, 100.0);
    score = int(std::round(s));
}

// Includes unscored checks, so cooling or CPU temperature can be a concern. Unavailable checks are
// left out.
QList<HealthCheck> HealthAssessment::concerns() const {
    QList<HealthCheck> out;
    for (const HealthCheck& c : checks)
        if (c.status == ReadingHealth::notable || c.status == ReadingHealth::action) out.append(c);
    return out;
}

// Overlaps with concerns(): memory under elevated pressure with swap unread appears in both lists.
QList<HealthCheck> HealthAssessment::incompletelyMeasured() const {
    QList<HealthCheck> out;
    for (const HealthCheck& c : checks)
        if (c.status == ReadingHealth::unavailable || !c.missingParts.isEmpty()) out.append(c);
    return out;
}

// A check with a missing part is left out even when its status is normal, so no check is in both
// this list and incompletelyMeasured().
QList<HealthCheck> HealthAssessment::normal() const {
    QList<HealthCheck> out;
    for (const HealthCheck& c : checks)
        if (c.status == ReadingHealth::normal && c.missingParts.isEmpty()) out.append(c);
    return out;
}

int HealthAssessment::scoredCount() const {
    return int(std::count_if(checks.begin(), checks.end(), [](const HealthCheck& c) {
        return c.inScore && c.status != ReadingHealth::unavailable;
    }));
}

// Counts scored checks whether or not they could be measured: 4 once ready, 0 before, when there
// are no checks.
int HealthAssessment::scoredTotal() const {
    return int(std::count_if(checks.begin(), checks.end(), [](const HealthCheck& c) { return c.inScore; }));
}

// Unavailable checks do not affect the result, so normal here means only that no concern was
// found. headline() therefore looks at the missing readings separately.
ReadingHealth HealthAssessment::worst() const {
    if (!ready) return ReadingHealth::pending;
    auto any = [&](ReadingHealth h) {
        return std::any_of(checks.begin(), checks.end(), [h](const HealthCheck& c) { return c.status == h; });
    };
    if (any(ReadingHealth::action)) return ReadingHealth::action;
    if (any(ReadingHealth::notable)) return ReadingHealth::notable;
    return ReadingHealth::normal;
}

QString HealthAssessment::headline() const {
    if (!ready) return QString::fromUtf8("Checking your computer\u2026");
    const QList<HealthCheck> worry = concerns();
    // Both conditions matter: with no scored check measured, a hot processor must still reach the
    // headline instead of being hidden by this text.
    if (scoredCount() == 0 && worry.isEmpty()) return "Not enough readings to assess";
    const ReadingHealth w = worst();
    if (w == ReadingHealth::action) return "Your computer needs attention";
    // Action has returned already, so each concern counted here is notable.
    if (w == ReadingHealth::notable)
        return worry.size() == 1 ? "One thing is worth a look"
                                 : QString::number(worry.size()) + " things are worth a look";
    // A desktop without a battery ends here: its missing reading keeps it from the plain healthy
    // verdict below.
    if (!incompletelyMeasured().isEmpty()) return "No concerns in measured readings";
    return "Your computer looks healthy";
}

// Follows the same order of tests as headline(), so that the two texts agree; a change to one
// needs the other.
QString HealthAssessment::headlineDetail() const {
    if (!ready) return "The first readings arrive within a second or two.";
    const QList<HealthCheck> worry = concerns();
    if (scoredCount() == 0 && worry.isEmpty())
        return "Rurodida couldn't measure any of the score checks on this computer, so there is no score to "
               "show.";
    if (worry.isEmpty()) return "Nothing Rurodida could measure is outside its normal range.";
    QStringList titles;
    for (const HealthCheck& c : worry)
        titles.append(c.title);
    const QString l = list(titles);
    // One action check sets the wording for the whole list: a battery at action and memory at
    // notable give "Battery and Memory need attention."
    if (worst() == ReadingHealth::action)
        return l + " " + (titles.size() == 1 ? "needs" : "need") + " attention.";
    return l + " " + (titles.size() == 1 ? "is" : "are") + " worth a look.";
}

// Empty before the first sample. The two counts have different bases, the scored checks and all
// the checks: a desktop with neither battery nor CPU sensor gets "3 of 4 score checks" and "2 of 6
// readings" if the rest was read.
std::optional<QString> HealthAssessment::coverageLine() const {
    if (!ready) return std::nullopt;
    const int scored = scoredCount();
    if (scored == 0) return QString("No score checks could be measured on this computer.");
    QString line = "Score based on " + QString::number(scored) + " of " + QString::number(scoredTotal()) +
                   " score checks";
    const int incomplete = int(incompletelyMeasured().size());
    if (incomplete > 0)
        line += dot + QString::number(incomplete) + " of " + QString::number(checks.size()) +
                " readings couldn't be fully measured on this computer.";
    else
        line += ".";
    return line;
}

QString HealthAssessment::list(const QStringList& names) {
    // Must come first, since last() below needs a non-empty list.
    if (names.isEmpty()) return {};
    if (names.size() == 1) return names.first();
    // Two names give "Battery and Memory": the joined part then holds one name and no comma.
    return names.mid(0, names.size() - 1).join(", ") + " and " + names.last();
}

QVariantList HealthAssessment::checkList() const {
    return variants(checks);
}
QVariantList HealthAssessment::concernList() const {
    return variants(concerns());
}
QVariantList HealthAssessment::incompleteList() const {
    return variants(incompletelyMeasured());
}
QVariantList HealthAssessment::normalList() const {
    return variants(normal());
}
QVariant HealthAssessment::coverageLineValue() const {
    const auto l = coverageLine();
    // An empty QVariant reaches QML as undefined, so a screen can tell no line from an empty text.
    return l ? QVariant(*l) : QVariant();
}
