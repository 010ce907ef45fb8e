#pragma once
// The records every chart draws (one sample, one shaded time band) and the cut of a series into
// runs at missing data, so that no chart joins its line across a gap. Engines fill them; the
// painted charts in Views/Items draw them.
#include "Core/Base/Palette.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <functional>
#include <optional>

struct LineSample {
    Q_GADGET
    Q_PROPERTY(QDateTime date MEMBER date)
    Q_PROPERTY(double value MEMBER value)
    Q_PROPERTY(QString note READ noteText)
    Q_PROPERTY(bool hasNote READ hasNote)
public:
    QDateTime date;
    double value = 0;
    std::optional<QString> note;

    QString noteText() const { return note.value_or(QString()); }
    bool hasNote() const { return note.has_value(); }
    bool operator==(const LineSample&) const = default;
};

struct ChartBand {
    Q_GADGET
    Q_PROPERTY(QDateTime from MEMBER from)
    Q_PROPERTY(QDateTime to MEMBER to)
    Q_PROPERTY(QString label READ labelText)
    Q_PROPERTY(QString color READ colorText)
public:
    QDateTime from;
    QDateTime to;
    std::optional<QString> label;
    Rgb color;

    QString labelText() const { return label.value_or(QString()); }
    QString colorText() const { return color.hex(); }
    bool operator==(const ChartBand&) const = default;
};

namespace ChartRuns {
using Key = std::function<std::optional<QString>(const LineSample&)>;
// A new run starts where a sample follows the last one by strictly more than maxGap seconds, or,
// with a key function, where its key differs from the previous sample's key.
QList<QList<LineSample>> split(const QList<LineSample>& samples, double maxGap, const Key& alsoSplitOn = {});
} // namespace ChartRuns

Q_DECLARE_METATYPE(LineSample)
Q_DECLARE_METATYPE(ChartBand)
