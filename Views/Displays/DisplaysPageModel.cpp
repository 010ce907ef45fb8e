/*
 * Turns the display controller's records into the maps and lists the displays screen draws, and
 * carries a picked mode back to the controller. The helpers in the unnamed namespace each build
 * one part of a card, and cards() puts them together for each display. A tile or rate carries a
 * mode number that comes back through applyMode(), where it is looked up again in the display's
 * mode list. The class keeps no state of its own here, so each call reads the shared controller
 * anew, and the unnamed int parameters are not used in the bodies.
 */
#include "DisplaysPageModel.h"

#include "Core/Displays/DisplayController.h"
#include "Core/Displays/DisplayRules.h"

#include <algorithm>
#include <cmath>

namespace {
// The casts cut off fractions instead of rounding, so a width of 1512.8 reads as 1512.
QString joined(const QSizeF& s) {
    return QStringLiteral("%1 × %2").arg(qint64(s.width())).arg(qint64(s.height()));
}

QVariantMap pill(const QString& text, const QString& tint) {
    return {{"text", text}, {"tint", tint}};
}

QVariantMap metric(const QString& label, const QString& value) {
    return {{"label", label}, {"value", value}};
}

QVariantList metrics(const DisplayInfo& d) {
    // A reading the display doesn't give still keeps its place as a dash, so the list has the same
    // six entries in the same order for each display. A refresh of 59.94 is rounded and reads "60
    // Hz"; 0 or less counts as not known.
    return {metric("Looks like", joined(d.pointSize)),
            metric("Drawn at (pixels)", joined(d.pixelSize)),
            metric("Refresh rate", d.refresh > 0 ? QStringLiteral("%1 Hz").arg(std::lround(d.refresh)) : "—"),
            metric("Size",
                   d.diagonalInches ? QString::asprintf("%.1f″", *d.diagonalInches) : QStringLiteral("—")),
            metric("Colour profile", d.colorSpace),
            metric("Rotation", d.rotation == 0 ? QStringLiteral("Standard")
                                               : QStringLiteral("%1°").arg(qint64(d.rotation)))};
}

// Builds the resolution choices of one card: a tile per size and, where there is a choice, a
// button per refresh rate. `showAll` affects the tiles alone, through shownModes().
QVariantMap picker(const DisplayController& dc, const DisplayInfo& d, bool showAll) {
    using namespace DisplayRules;
    const QList<DisplayMode> modes = dc.modes(d.id);
    // With a single mode, or none, there is nothing to choose, and the card gets an empty map.
    if (modes.size() < 2) return {};
    const std::optional<DisplayMode> current = dc.currentMode(d.id);
    const QList<DisplayMode> shown = shownModes(modes, current, d.isHiDPI(), showAll);
    QVariantList tiles;
    for (const QString& key : sizeKeys(shown)) {
        // Several modes can share a size key, for instance at different rates; one of them stands
        // for the size, and its number is what the tile applies.
        const auto best = bestMode(key, shown, current);
        if (!best) continue;
        // The second line depends on the tile and on the display's present state. A HiDPI mode is
        // "Retina"; a plain one is "Low resolution" while the display runs HiDPI, and otherwise
        // shows its pixel size.
        const QString second = best->isHiDPI() ? QStringLiteral("Retina")
                               : d.isHiDPI()
                                   ? QStringLiteral("Low resolution")
                                   : QStringLiteral("%1 × %2").arg(best->pixelWidth).arg(best->pixelHeight);
        tiles.append(QVariantMap{{"key", key},
                                 {"mode", best->mode},
                                 {"title", QStringLiteral("%1 × %2").arg(best->width).arg(best->height)},
                                 {"detail", second},
                                 {"current", current && current->sizeKey() == key}});
    }
    QVariantList rates;
    // Taken from the full mode list, not from `shown`, so hiding sizes doesn't hide rates. The
    // list stays empty unless there are at least two to pick from.
    const QList<DisplayMode> rateModes = refreshRates(modes, current);
    if (rateModes.size() >= 2)
        for (const DisplayMode& m : rateModes)
            rates.append(QVariantMap{{"id", m.id()},
                                     {"mode", m.mode},
                                     {"title", QStringLiteral("%1 Hz").arg(std::lround(m.refresh))},
                                     {"current", sameRate(m.refresh, current->refresh)}});
    return {{"hint", d.isHiDPI()
                         ? QStringLiteral("Bigger text shows less on screen; smaller text fits more. Retina "
                                          "sizes stay sharp.")
                         : QStringLiteral("Higher resolutions fit more on screen but make text smaller.")},
            {"tiles", tiles},
            {"rates", rates}};
}
} // namespace

QVariantList DisplaysPageModel::cards(bool showAllModes, int) const {
    DisplayController& dc = DisplayController::shared();
    QVariantList out;
    for (const DisplayInfo& d : dc.displays()) {
        QVariantList pills{pill(d.isBuiltin ? "Built-in" : "External", "secondary")};
        if (d.isMain) pills.append(pill("Main display", "cpu"));
        if (d.isHiDPI()) pills.append(pill("Retina / HiDPI", "network"));
        if (d.hdr) pills.append(pill("HDR", "upload"));
        if (d.mirrored) pills.append(pill("Mirrored", "memory"));
        // An empty level becomes an invalid QVariant, which QML sees as undefined, so it can't be
        // confused with a brightness of 0. The monitor hint then goes to external displays; a
        // built-in one without a level gets neither.
        const auto level = dc.brightness(d.id);
        out.append(QVariantMap{{"id", d.id},
                               {"name", d.name},
                               {"symbol", d.isBuiltin ? "laptopcomputer" : "display"},
                               {"hiDPI", d.isHiDPI()},
                               {"pills", pills},
                               {"metrics", metrics(d)},
                               {"brightness", level ? QVariant(double(*level)) : QVariant()},
                               {"monitorHint", !level && !d.isBuiltin},
                               {"picker", picker(dc, d, showAllModes)}});
    }
    return out;
}

bool DisplaysPageModel::applyMode(quint32 display, quint32 mode) const {
    DisplayController& dc = DisplayController::shared();
    // The number is matched against the modes the display has now, so one left over from an older
    // reading that is no longer listed gives false without calling apply().
    for (const DisplayMode& m : dc.modes(display))
        if (m.mode == mode) return dc.apply(m, display);
    return false;
}

QVariantList DisplaysPageModel::diagram(double width, double height, int) const {
    const QList<DisplayInfo>& displays = DisplayController::shared().displays();
    // Two passes are needed: the layout depends on the bounds of all displays together, and only
    // then can each one be placed in the width by height area.
    QList<QRectF> bounds;
    for (const DisplayInfo& d : displays)
        bounds.append(d.bounds);
    const DisplayRules::Diagram layout = DisplayRules::diagram(bounds, width, height);
    QVariantList out;
    for (const DisplayInfo& d : displays) {
        const QRectF r = layout.place(d.bounds);
        out.append(QVariantMap{{"id", d.id},
                               {"name", d.name},
                               {"main", d.isMain},
                               {"x", r.x()},
                               {"y", r.y()},
                               {"width", r.width()},
                               {"height", r.height()}});
    }
    return out;
}

int DisplaysPageModel::bannerSeconds(const QDateTime& deadline, const QDateTime& now) const {
    return DisplayRules::bannerSeconds(deadline, now);
}

bool DisplaysPageModel::anyMirrored(int) const {
    const QList<DisplayInfo>& displays = DisplayController::shared().displays();
    // With no displays at all this is false.
    return std::any_of(displays.cbegin(), displays.cend(), [](const DisplayInfo& d) { return d.mirrored; });
}

QVariant DisplaysPageModel::nightShift(int) const {
    return DisplayController::shared().nightShiftValue();
}

QVariant DisplaysPageModel::nightShiftStrength(int) const {
    return DisplayController::shared().nightShiftStrengthValue();
}

QVariant DisplaysPageModel::trueTone(int) const {
    return DisplayController::shared().trueToneValue();
}
