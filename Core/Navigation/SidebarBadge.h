#pragma once
// The small live badge at the end of nine sidebar rows, built from plain readings so that the
// rules (which row, which text, which colour) hold whatever supplies the numbers.
#include "Core/Base/Palette.h"
#include "Core/Navigation/Section.h"

#include <QList>
#include <QString>
#include <optional>

class SystemMonitor;

struct BadgeInputs {
    double cpuTotal = 0;           // fraction of all cores
    QList<double> gpuUtilization;  // one fraction per GPU
    std::optional<double> cpuTemp; // °C
    double netDown = 0;            // bytes per second
    bool batteryPresent = false;
    double batteryPercent = 0;                    // fraction
    std::optional<double> rootAvailableImportant; // bytes, when the startup volume is known
    std::optional<int> firstSsdPercentageUsed;
    bool keepAwakeActive = false;
    std::optional<QString> strained;
    bool operator==(const BadgeInputs&) const = default;
};

struct SidebarBadge {
    enum class Tone { row, good, warn, bad, upload };
    QString text;   // shown verbatim
    QString symbol; // a symbol name instead of a text
    Tone tone = Tone::row;
    bool isEmpty() const { return text.isEmpty() && symbol.isEmpty(); }
    bool operator==(const SidebarBadge&) const = default;

    static SidebarBadge of(Section section, const BadgeInputs& in);
    // The monitor's part of the inputs as published now; keep-awake and strain come from their
    // own engines.
    static BadgeInputs inputsFrom(const SystemMonitor& monitor);
    // The colour of a tone; nothing for the row's own secondary style.
    static std::optional<Rgb> colour(Tone tone, bool dark);
};
