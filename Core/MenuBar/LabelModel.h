#pragma once
// A tray label as plain data: which symbols, texts, columns and bars, in which colours and widths,
// left to right. Built by pure functions from the readings and the settings; one painter draws it.
#include "Core/Base/Palette.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct LabelElement {
    enum class Kind {
        symbol,    // `symbol` at `size`
        text,      // `text` at `size`
        column,    // `top` over `text`, `width` wide (the stacked styles)
        netColumn, // `top` (upload) over `text` (download), trailing-aligned, `width` wide
        miniBars,  // `bars`: heights in points, 2 pt wide, 1 pt apart, in a 16 pt outlined frame
        levelIcon, // `symbol` over a level bar `barWidth` wide in a 14 pt slot (no bar when absent)
        levels,    // one upright bar per entry of `bars` (fractions 0…1) on a faint full-height track,
                   // in `barColors`, filling a frame `width` × `height`; `labels` under the bars,
                   // and a top row of the `symbol` (the warning) and `history` as mini bars
    };
    enum class Weight { regular, medium, semibold, bold };

    Kind kind = Kind::text;
    QString symbol;
    QString text;
    QString top;
    double size = 12;   // font or symbol size in points
    double topSize = 7; // the top line of a column
    Weight weight = Weight::medium;
    Weight topWeight = Weight::bold;
    bool monoDigits = false;
    Rgb color;                      // the symbol, the text or the bars
    Rgb topColor;                   // the top line of a column
    double width = 0;               // columns: fixed width in points
    double spacing = 0;             // columns: between the lines (negative overlaps)
    QList<double> bars;             // miniBars
    std::optional<double> barWidth; // levelIcon
    Rgb barColor;
    bool shrinkToFit = false; // columns and texts: a line wider than `width` is drawn smaller to fit
    // In a square slot: the height of bars and level icons (0: the wide label's), and the bar's
    // slot width and thickness of a level icon.
    double height = 0;
    double barThickness = 2;
    QList<Rgb> barColors; // levels
    bool leading = false; // in a vertical label: against the leading edge instead of centred
    bool plate = false;   // texts: cut out of a plate of `color` as wide as the element
    // Levels: one short tag under each bar, and recent values (fractions) drawn as mini bars
    // across the top row. Columns and levels draw a `symbol`, when set, before the top line.
    QStringList labels;
    QList<double> history;

    bool operator==(const LabelElement&) const = default;
};

struct LabelModel {
    double spacing = 0; // between elements
    double padding = 2; // left and right
    double height = 22;
    double width = 0; // fixed, the elements centred in it; 0: as wide as they are
    // The elements top to bottom, each centred across the width, the stack centred in the height
    // (a square slot), instead of left to right.
    bool vertical = false;
    QList<LabelElement> elements;
    bool operator==(const LabelModel&) const = default;
};

namespace MiniBars {
// One bar height per value, in points: 16 at 1 or more, else 16 × value but at least 1.
QList<double> heights(const QList<double>& values);
// The last 14 values, all of them when there are fewer.
QList<double> lastFourteen(const QList<double>& values);
} // namespace MiniBars
