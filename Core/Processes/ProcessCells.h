#pragma once
// The texts and levels of the Processes page's table cells: CPU with its bar, energy coloured by
// its level, network rates, disk rates, threads, start times and the kind badges.
#include "Core/Processes/ProcessTypes.h"

namespace ProcessCells {
enum class Level { missing, normal, warn, bad };
// The colours a row's figures are drawn in, as entries of the view's palette, in this order;
// the energy tones follow the levels.
enum class Tone { label, secondary, tertiary, energyMissing, energyNormal, energyWarn, energyBad };
inline int energyTone(Level level) {
    return int(Tone::energyMissing) + int(level);
}

QString cpuText(double percent);     // "%.1f", no percent sign
double cpuBarWidth(double percent);  // 0.4 points per percent, 1 to 40
QString percentText(double percent); // "%.1f%%"
QString powerText(double value, bool watts);
// A figure at the precision its cell shows: 0.1 for CPU and energy, 1 mW below a watt.
double shownCPU(double percent);
double shownPower(double value, bool watts);
Level powerLevel(double value, bool watts);
bool networkShown(const ProcessRow& row);
QString downText(double bytesPerSecond); // "↓ 2K"
QString upText(double bytesPerSecond);   // "↑ 0B"
QString rateText(double bytesPerSecond); // Fmt.rate above 0, else "—"
QString threadsText(qint64 threads);
// Fmt.mem of the memory; "—" for the kernel's threads, which have none of their own.
QString memoryText(const ProcessRow& row);
QString memoryText(const AppGroup& group);
QString startedText(const std::optional<QDateTime>& started, const QDateTime& now);
// A kind's tooltip in the badge.
QString kindTooltip(ProcessKind kind);
// The recently ended list: its peak CPU is drawn as a warning above 40 %.
bool peakWarns(double peakCPU);
} // namespace ProcessCells
