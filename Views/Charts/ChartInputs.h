#pragma once
// Conversions of what QML hands a chart (lists of records or of plain objects, numbers that may be
// undefined, colours by name) into the chart records the painted charts draw.
#include "Core/Base/ChartRecords.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QVariant>
#include <optional>

namespace ChartInputs {
// Accepts a QList<LineSample>, or a list of LineSample values or of {date, value, note} objects.
QList<LineSample> samples(const QVariant& v);
// Accepts a QList<ChartBand>, or a list of ChartBand values or of {from, to, label, color} objects.
QList<ChartBand> bands(const QVariant& v);
QList<double> numbers(const QVariant& v);
QList<QDateTime> dates(const QVariant& v);
// Undefined, null or not a number: none.
std::optional<double> optionalNumber(const QVariant& v);
QColor color(const QVariant& v, const QColor& fallback);
} // namespace ChartInputs
