/*
 * Turns loosely typed QML values into typed lists, dates, numbers and colours for the charts. Each
 * converter first looks for a value that already has the wanted type, then unwraps a QJSValue to a
 * plain variant, and last reads elements or object keys one by one. Input that doesn't convert
 * yields an empty list, an invalid date, zero, none or the caller's fallback instead of an error.
 * Nothing is kept between calls.
 */
#include "Views/Charts/ChartInputs.h"

#include <QJSValue>
#include <QVariantMap>
#include <cmath>

namespace {
QVariantList asList(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QJSValue>()) return asList(v.value<QJSValue>().toVariant());
    return v.toList();
}

QDateTime asDate(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QJSValue>()) return asDate(v.value<QJSValue>().toVariant());
    if (v.metaType() == QMetaType::fromType<QDateTime>()) return v.toDateTime();
    bool ok = false;
    double ms = v.toDouble(&ok);
    // Numbers count as milliseconds since 1970. Strings are kept out, since "2024" would parse as
    // a number and land about two seconds after the epoch.
    if (ok && v.metaType() != QMetaType::fromType<QString>())
        return QDateTime::fromMSecsSinceEpoch(qint64(ms));
    return v.toDateTime();
}

std::optional<QString> asNote(const QVariantMap& m, const char* key) {
    auto it = m.constFind(QString::fromLatin1(key));
    // A missing, invalid or null entry means no note, while a present empty string is still a
    // note.
    if (it == m.constEnd() || !it->isValid() || it->isNull()) return std::nullopt;
    return it->toString();
}

QVariantMap asMap(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QJSValue>()) return v.value<QJSValue>().toVariant().toMap();
    return v.toMap();
}
} // namespace

QList<LineSample> ChartInputs::samples(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QList<LineSample>>()) return v.value<QList<LineSample>>();
    QList<LineSample> out;
    for (const QVariant& e : asList(v)) {
        // The type is tested per element, so one list may mix ready records with plain objects.
        if (e.metaType() == QMetaType::fromType<LineSample>()) {
            out.append(e.value<LineSample>());
            continue;
        }
        QVariantMap m = asMap(e);
        LineSample s;
        // A missing date stays invalid and a missing value becomes 0; the element is still
        // appended.
        s.date = asDate(m.value("date"));
        s.value = m.value("value").toDouble();
        s.note = asNote(m, "note");
        out.append(s);
    }
    return out;
}

QList<ChartBand> ChartInputs::bands(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QList<ChartBand>>()) return v.value<QList<ChartBand>>();
    QList<ChartBand> out;
    for (const QVariant& e : asList(v)) {
        if (e.metaType() == QMetaType::fromType<ChartBand>()) {
            out.append(e.value<ChartBand>());
            continue;
        }
        QVariantMap m = asMap(e);
        ChartBand b;
        b.from = asDate(m.value("from"));
        b.to = asDate(m.value("to"));
        b.label = asNote(m, "label");
        QColor c = color(m.value("color"), QColor(52, 199, 89));
        // The record holds components from 0 to 1, so a red of 52 becomes about 0.204.
        b.color = {c.redF(), c.greenF(), c.blueF(), c.alphaF()};
        out.append(b);
    }
    return out;
}

QList<double> ChartInputs::numbers(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QList<double>>()) return v.value<QList<double>>();
    QList<double> out;
    for (const QVariant& e : asList(v))
        out.append(e.toDouble());
    return out;
}

QList<QDateTime> ChartInputs::dates(const QVariant& v) {
    QList<QDateTime> out;
    for (const QVariant& e : asList(v))
        out.append(asDate(e));
    return out;
}

std::optional<double> ChartInputs::optionalNumber(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.metaType() == QMetaType::fromType<QJSValue>()) {
        QJSValue j = v.value<QJSValue>();
        if (j.isUndefined() || j.isNull() || !j.isNumber()) return std::nullopt;
        return j.toNumber();
    }
    bool ok = false;
    double d = v.toDouble(&ok);
    // Text such as "12" is accepted here, whereas a string inside a QJSValue is refused above.
    if (!ok || std::isnan(d)) return std::nullopt;
    return d;
}

QColor ChartInputs::color(const QVariant& v, const QColor& fallback) {
    if (v.metaType() == QMetaType::fromType<QColor>()) return v.value<QColor>();
    if (v.metaType() == QMetaType::fromType<QJSValue>())
        return color(v.value<QJSValue>().toVariant(), fallback);
    QColor c(v.toString());
    return c.isValid() ? c : fallback;
}
