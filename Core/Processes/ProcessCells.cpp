/*
 * Turns process figures into cell text, rounded values, bar widths and warning levels, without
 * keeping any state. Figures that are absent get a dash or a level of their own: a negative power
 * counts as missing, as do a thread count below one and an empty start time. The functions taking
 * a watts flag change precision or limits with the unit, so one row's calls need the same flag.
 */
#include "Core/Processes/ProcessCells.h"

#include "Core/Base/Fmt.h"

#include <algorithm>
#include <cmath>

QString ProcessCells::cpuText(double percent) {
    return QString::asprintf("%.1f", percent);
}

double ProcessCells::cpuBarWidth(double percent) {
    // 50 % gives 20 points. Anything under 2.5 % still gets 1 point, and 100 % or more fills the
    // 40.
    return std::clamp(percent / 100 * 40, 1.0, 40.0);
}

QString ProcessCells::percentText(double percent) {
    return QString::asprintf("%.1f%%", percent);
}

QString ProcessCells::powerText(double value, bool watts) {
    return Fmt::energy(value, watts);
}

// Readings that look alike in the cell become equal: 12.31 and 12.34 both give 12.3.
double ProcessCells::shownCPU(double percent) {
    return std::round(percent * 10) / 10;
}

double ProcessCells::shownPower(double value, bool watts) {
    // Folds negative values into one, so two missing readings compare equal.
    if (value < 0) return -1;
    // 0.01234 W becomes 0.012, where one decimal would flatten it to 0.
    if (watts && value < 1) return std::round(value * 1000) / 1000;
    return std::round(value * 10) / 10;
}

ProcessCells::Level ProcessCells::powerLevel(double value, bool watts) {
    if (value < 0) return Level::missing;
    // Both limits are exclusive: exactly 3 W is still a warning and exactly 1 W is normal.
    const double bad = watts ? 3 : 50, warn = watts ? 1 : 15;
    if (value > bad) return Level::bad;
    if (value > warn) return Level::warn;
    return Level::normal;
}

bool ProcessCells::networkShown(const ProcessRow& row) {
    return row.netDown + row.netUp > 0;
}

QString ProcessCells::downText(double v) {
    return QStringLiteral("↓ ") + Fmt::shortRate(v);
}

QString ProcessCells::upText(double v) {
    return QStringLiteral("↑ ") + Fmt::shortRate(v);
}

QString ProcessCells::rateText(double v) {
    return v > 0 ? Fmt::rate(v) : QStringLiteral("—");
}

QString ProcessCells::threadsText(qint64 threads) {
    return threads < 1 ? QStringLiteral("—") : QString::number(threads);
}

QString ProcessCells::startedText(const std::optional<QDateTime>& started, const QDateTime& now) {
    return started ? Fmt::ago(*started, now) : QStringLiteral("—");
}

QString ProcessCells::kindTooltip(ProcessKind kind) {
    switch (kind) {
    case ProcessKind::app:
        return QStringLiteral("An app you can see in the taskbar.");
    case ProcessKind::background:
        return QStringLiteral("A background helper that belongs to one of your apps or login items.");
    case ProcessKind::system:
        return QStringLiteral("Part of the system itself. It is supposed to be running.");
    case ProcessKind::otherUser:
        return QStringLiteral("Belongs to another user account on this computer.");
    }
    // Reached only by a value outside the listed kinds; having no default case lets compilers
    // point out a kind left unhandled.
    return {};
}

bool ProcessCells::peakWarns(double peakCPU) {
    return peakCPU > 40;
}

QString ProcessCells::memoryText(const ProcessRow& row) {
    return row.kernelThread ? QStringLiteral("—") : Fmt::mem(row.memory);
}

// A group is recognised as the kernel's by its id, whereas a row carries a flag for it.
QString ProcessCells::memoryText(const AppGroup& group) {
    return group.id == QLatin1String(kKernelGroup) ? QStringLiteral("—") : Fmt::mem(group.memory);
}
