/*
 * Turns plain readings into the badge for one section, and a badge's tone into a colour.
 * inputsFrom() copies the monitor's values, of() decides from those inputs alone, and colour() is
 * separate because it also depends on the appearance. inputsFrom() leaves keep-awake and strain at
 * their defaults, so a caller must fill them in before of() can show those two badges.
 */
#include "Core/Navigation/SidebarBadge.h"

#include "Core/Base/Fmt.h"
#include "Core/Monitor/SystemMonitor.h"

#include <algorithm>

SidebarBadge SidebarBadge::of(Section section, const BadgeInputs& in) {
    using T = Tone;
    switch (section.value()) {
    case Section::performance:
        return {Fmt::percent(in.cpuTotal, 0), {}, T::row};
    case Section::gpu:
        // The busiest GPU stands for all of them. max_element() on an empty list would give an end
        // iterator that must not be read, hence the return first.
        if (in.gpuUtilization.isEmpty()) return {};
        return {Fmt::percent(*std::max_element(in.gpuUtilization.begin(), in.gpuUtilization.end()), 0),
                {},
                T::row};
    case Section::sensors: {
        if (!in.cpuTemp) return {};
        // Both bounds are inclusive: 74.9 is good, 75 is already warn and 90 is already bad.
        const double c = *in.cpuTemp;
        // The colour always follows the Celsius value; the unit setting changes only the number.
        T tone = c >= 90 ? T::bad : c >= 75 ? T::warn : T::good;
        return {Fmt::tempShort(c), {}, tone};
    }
    case Section::network:
        return {QStringLiteral("↓") + Fmt::shortRate(in.netDown), {}, T::row};
    case Section::battery:
        if (!in.batteryPresent) return {};
        return {Fmt::percent(in.batteryPercent, 0), {}, T::row};
    case Section::keepAwake:
        if (!in.keepAwakeActive) return {};
        return {{}, QStringLiteral("cup.and.saucer.fill"), T::upload};
    case Section::storage:
        if (!in.rootAvailableImportant) return {};
        return {Fmt::bytes(*in.rootAvailableImportant, 0), {}, T::row};
    case Section::ssd:
        if (!in.firstSsdPercentageUsed) return {};
        // Shows the life that is left: 12 used gives 1 - 0.12 = 0.88. Drives may report more than
        // 100 used, and the floor at zero keeps 130 from showing as -0.3.
        return {Fmt::percent(std::max(0.0, 1.0 - *in.firstSsdPercentageUsed / 100.0), 0), {}, T::row};
    case Section::alerts:
        if (!in.strained) return {};
        return {{}, QStringLiteral("exclamationmark.triangle.fill"), T::warn};
    default:
        return {};
    }
}

BadgeInputs SidebarBadge::inputsFrom(const SystemMonitor& m) {
    BadgeInputs in;
    in.cpuTotal = m.cpu().total;
    for (const GPUInfo& g : m.gpus())
        in.gpuUtilization << g.utilization;
    in.cpuTemp = m.sensors().cpuTemp;
    in.netDown = m.netDown();
    in.batteryPresent = m.battery().present;
    in.batteryPercent = m.battery().percent;
    // Without a startup volume the optional stays empty, and the storage row then has no badge
    // instead of a zero.
    if (auto root = m.rootVolume()) in.rootAvailableImportant = root->availableImportant;
    if (!m.ssds().isEmpty()) in.firstSsdPercentageUsed = m.ssds().first().percentageUsed;
    return in;
}

std::optional<Rgb> SidebarBadge::colour(Tone tone, bool dark) {
    switch (tone) {
    case Tone::good:
        return Palette::good(dark);
    case Tone::warn:
        return Palette::warn(dark);
    case Tone::bad:
        return Palette::bad(dark);
    case Tone::upload:
        return Palette::upload();
    case Tone::row:
        break;
    }
    return std::nullopt;
}
