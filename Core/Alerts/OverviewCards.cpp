/*
 * Turns readings into the short texts, symbol names and tones that the overview's cards show. A
 * tone is a plain name such as "good", "warn", "bad", "secondary" or "tertiary". The functions
 * share no state and can be called in any order; `hostName` is the one that reads from the system,
 * the others work from their arguments. Many are ladders of tests in which the first match wins,
 * so the order of the tests is part of the result.
 */
#include "Core/Alerts/OverviewCards.h"

#include "Core/Base/Fmt.h"
#include "Core/Monitor/SensorReader.h"
#include "Core/Monitor/VolumeReader.h"
#include "Core/Processes/ProcessCells.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <unistd.h>
#include <vector>

namespace OverviewCards {

QString scoreTone(std::optional<int> score) {
    if (!score) return QStringLiteral("tertiary");
    // Both limits belong to the better tone: 85 is good, 84 and 65 warn, 64 is bad.
    return *score >= 85   ? QStringLiteral("good")
           : *score >= 65 ? QStringLiteral("warn")
                          : QStringLiteral("bad");
}

Toned pressureBadge(bool known, int pressure) {
    if (!known) return {"Not read", "secondary"};
    if (pressure > 3) return {"Critical", "bad"};
    if (pressure > 1) return {"Warning", "warn"};
    return {"Normal", "good"};
}

StorageBar storage(const VolumeInfo& volume) {
    const VolumeInfo::Usage u = volume.usage();
    StorageBar bar;
    bar.used = u.usedSegment;
    bar.purgeable = u.purgeable;
    bar.capacity = u.capacity;
    // A volume without a share has nothing to judge and stays good.
    if (!u.share)
        bar.tone = "good";
    else
        bar.tone = *u.share >= 0.92 ? "bad" : *u.share >= 0.8 ? "warn" : "good";
    return bar;
}

QString batteryStatus(const BatteryInfo& b) {
    // Charging is tested before plugged in, so a battery that is on mains but not charging reads
    // "Plugged in". A negative time means there is no estimate yet.
    if (b.isCharging) return QStringLiteral("Charging");
    if (b.isPluggedIn) return QStringLiteral("Plugged in");
    if (b.timeRemaining < 0) return QStringLiteral("Calculating…");
    return Fmt::duration(b.timeRemaining) + " left";
}

Toned batteryHealth(const BatteryInfo& b) {
    // Keeps the division below from a zero or negative design capacity.
    if (b.designCapacity < 1) return {QStringLiteral("—"), "secondary"};
    // A battery can hold more than its design, so the ratio stops at 1. With 3900 of 5000 it is
    // 0.78, the loss is 0.22 and the tone is warn.
    const double h = std::min(1.0, double(b.maxCapacity) / double(b.designCapacity));
    const double lost = 1.0 - h;
    return {Fmt::percentDown(h), lost >= 0.3 ? "bad" : lost >= 0.2 ? "warn" : "good"};
}

QString batteryPower(const BatteryInfo& b) {
    // A gauge value of 0 counts as not given, and voltage times current stands in. The sign is
    // dropped when printing: 12 V at -1.5 A reads "18.0 W".
    const double w = b.gaugeWatts != 0 ? b.gaugeWatts : b.voltage * b.amperage;
    return QString::asprintf("%.1f W", std::abs(w));
}

double ssdLifeLeft(int percentageUsed) {
    // The drive's wear figure may pass 100: 120 would give -0.2 and is held at 0.
    return std::max(0.0, 1.0 - percentageUsed / 100.0);
}

QString ssdTone(int percentageUsed, int criticalWarning) {
    return percentageUsed > 69 || criticalWarning != 0 ? QStringLiteral("warn") : QStringLiteral("good");
}

Toned temperatureBand(double t) {
    // The upper limit of a band belongs to the next one: 50 is Normal, 75 Warm and 90 Hot.
    if (t < 50) return {"Cool", "good"};
    if (t < 75) return {"Normal", "good"};
    if (t < 90) return {"Warm", "warn"};
    // The band's full text is "Hot — your computer may slow down to cool itself"; the card
    // shows the part before the dash.
    return {"Hot", "bad"};
}

QString fanName(const Fan& fan, const QList<Fan>& fans) {
    const QString place = fanPlaceName(fan, fans);
    return place.isEmpty() ? QStringLiteral("Fan") : place;
}

QString fanSpeed(double rpm) {
    // Converting an infinite, NaN or far too large double to an integer is undefined, so those
    // show a dash. Other speeds lose their fraction: 1234.9 reads "1234 rpm".
    if (!std::isfinite(rpm) || std::abs(rpm) > 1e9) return QStringLiteral("—");
    return QString::number(qint64(std::trunc(rpm))) + " rpm";
}

int chosenGPU(const QList<double>& utilization) {
    int best = 0;
    // The strict comparison keeps the first of equals: 10, 40, 40 gives index 1. An empty list
    // also gives 0, so the caller must check the size before using the index.
    for (int i = 1; i < utilization.size(); ++i)
        if (utilization[i] > utilization[best]) best = i;
    return best;
}

QList<AppGroup> topApps(const QList<AppGroup>& groups, const QHash<QString, int>& shown) {
    // Places are sorted rather than the groups themselves: only the six are copied.
    std::vector<int> order(size_t(groups.size()));
    std::iota(order.begin(), order.end(), 0);
    // An app that is not on show yet sorts behind those that are, when their loads tie.
    const auto shownAt = [&](const AppGroup& g) { return shown.value(g.id, INT_MAX); };
    const auto before = [&](int a, int b) {
        const double la = ProcessCells::shownCPU(groups[a].cpu), lb = ProcessCells::shownCPU(groups[b].cpu);
        // The load is compared as `shownCPU` gives it. Apps that tie there keep the places they
        // hold on the card and do not swap at every sample.
        return la != lb ? la > lb : shownAt(groups[a]) < shownAt(groups[b]);
    };
    const size_t n = std::min<size_t>(order.size(), 6);
    // Apps equal in both load and place stay in the order of `groups`, which an unstable sort
    // would not promise.
    std::stable_sort(order.begin(), order.end(), before);
    QList<AppGroup> top;
    top.reserve(qsizetype(n));
    for (size_t i = 0; i < n; ++i)
        top << groups[order[i]];
    return top;
}

QString loadText(double cpu) {
    return QString::asprintf("%.1f%%", cpu);
}

QString toneOf(ReadingHealth h) {
    switch (h) {
    case ReadingHealth::normal:
        return QStringLiteral("good");
    case ReadingHealth::notable:
        return QStringLiteral("warn");
    case ReadingHealth::action:
        return QStringLiteral("bad");
    default:
        return QStringLiteral("tertiary");
    }
}

Symbol statusSymbol(ReadingHealth h) {
    switch (h) {
    case ReadingHealth::normal:
        return {"checkmark.circle.fill", "good"};
    case ReadingHealth::notable:
        return {"exclamationmark.circle.fill", "warn"};
    case ReadingHealth::action:
        return {"exclamationmark.triangle.fill", "bad"};
    case ReadingHealth::unavailable:
        return {"questionmark.circle", "tertiary"};
    case ReadingHealth::pending:
        return {"clock", "tertiary"};
    }
    // The switch has no default, so a compiler can warn when a new state is added. This line
    // catches a value outside the enum.
    return {"questionmark.circle", "tertiary"};
}

namespace {
bool unscoredAndClear(const HealthAssessment& a) {
    return a.ready && !a.score && a.concerns().isEmpty();
}
} // namespace

// Concerns come before the missing score, so two of them read "2 to review" even when nothing was
// scored. "All clear" needs a finished check, no concerns, a score and nothing left incompletely
// measured.
Toned attentionPill(const HealthAssessment& a) {
    if (!a.ready) return {"Checking", "secondary"};
    const int concerns = int(a.concerns().size());
    if (concerns > 0) return {QString::number(concerns) + " to review", toneOf(a.worst())};
    if (!a.score) return {"No score", "secondary"};
    if (a.incompletelyMeasured().isEmpty()) return {"All clear", "good"};
    return {"Partial check", "warn"};
}

Symbol attentionSymbol(const HealthAssessment& a) {
    // Tested first, since a worst state of normal would otherwise earn the seal although there is
    // no score.
    if (unscoredAndClear(a)) return {"questionmark.circle", "tertiary"};
    Symbol s = statusSymbol(a.worst());
    if (a.worst() == ReadingHealth::normal) s.name = "checkmark.seal.fill";
    return s;
}

QString pointsText(const HealthCheck& c) {
    // A loss below 0.5 would round to zero points, so it shows nothing. From 0.5 up it rounds half
    // away from zero: 2.5 reads as 3 points, behind a real minus sign and not a hyphen.
    if (!c.inScore || c.status == ReadingHealth::unavailable || c.pointsLost < 0.5) return {};
    return QString(QChar(0x2212)) + QString::number(qint64(std::round(c.pointsLost))) + " pts";
}

QString hostName(const QString& machineInfoPath) {
    QFile f(machineInfoPath);
    if (f.open(QIODevice::ReadOnly)) {
        // The read is capped at 64 KB, so an unexpectedly large file cannot fill the memory.
        for (const QByteArray& raw : f.read(64 * 1024).split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (!line.startsWith("PRETTY_HOSTNAME=")) continue;
            QString v = line.mid(16).trimmed();
            // One matching pair of quotes is removed, so "Desk" in quotes becomes Desk. The size
            // test keeps a lone quote from counting as both ends.
            if (v.size() >= 2 && (v.startsWith('"') || v.startsWith('\'')) && v.endsWith(v[0]))
                v = v.mid(1, v.size() - 2);
            // An empty value does not end the search; without a usable line the system's host name
            // is next.
            if (!v.isEmpty()) return v;
        }
    }
    char buffer[256] = {};
    // The last byte of the zeroed buffer is held back, so a name that is cut short still ends in a
    // zero.
    if (::gethostname(buffer, sizeof buffer - 1) == 0 && buffer[0]) return QString::fromUtf8(buffer);
    return QStringLiteral("Computer");
}

QString processorBrand(const QString& brand) {
    return brand.trimmed().isEmpty() ? QStringLiteral("Unknown processor") : brand.trimmed();
}

} // namespace OverviewCards
