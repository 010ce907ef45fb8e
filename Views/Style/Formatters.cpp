/*
 * Formats numbers, temperatures, durations and dates for QML by forwarding to `Fmt`. Each engine
 * gets its own object, which counts unit changes in `m_units` and announces them with
 * `unitsChanged`. The methods that call `followUnits` before formatting are re-evaluated on that
 * signal; the others leave the calling binding untouched by it.
 */
#include "Views/Style/Formatters.h"

#include "Core/Base/Fmt.h"
#include "Core/Base/Settings.h"
#include "Views/Charts/ChartMath.h"

#include <QJSEngine>

Formatters* Formatters::create(QQmlEngine*, QJSEngine* engine) {
    return new Formatters(engine);
}

// One per engine, the engine's child.
Formatters::Formatters(QJSEngine* engine) : QObject(engine), m_engine(engine) {
    // Count first, then announce: bindings re-read `units` in answer to the signal and must find
    // the new number.
    Settings::shared().watch(SettingKey::units(), this, [this] {
        ++m_units;
        emit unitsChanged();
    });
}

void Formatters::followUnits() const {
    if (!m_engine) return;
    // The wrapper is made once and reused for later calls. The engine is this object's parent, so
    // wrapping it does not hand its lifetime to the garbage collector. The cast is needed because
    // the formatters are const while `newQObject` takes a mutable pointer.
    if (m_self.isUndefined()) m_self = m_engine->newQObject(const_cast<Formatters*>(this));
    m_self.property(QStringLiteral("units"));
}

// Asked afresh on each call; nothing is cached here, so `unitsChanged` is enough to bring QML up
// to date.
bool Formatters::fahrenheit() const {
    return Fmt::fahrenheit();
}
QString Formatters::bytes(double value, int decimals) const {
    followUnits();
    return Fmt::bytes(value, decimals);
}
QString Formatters::mem(double value) const {
    followUnits();
    return Fmt::mem(value);
}
QString Formatters::rate(double v) const {
    followUnits();
    return Fmt::rate(v);
}
QString Formatters::shortRate(double v) const {
    followUnits();
    return Fmt::shortRate(v);
}
// No `followUnits` here: a binding that shows only a percentage is not run again when a unit
// changes. A formatter whose text comes to depend on a unit setting needs that call, or open
// screens keep the old text.
QString Formatters::percent(double f, int decimals) const {
    return Fmt::percent(f, decimals);
}
QString Formatters::percentDown(double f) const {
    return Fmt::percentDown(f);
}
QString Formatters::temp(double c, int decimals) const {
    followUnits();
    return Fmt::temp(c, decimals);
}
QString Formatters::tempShort(double c) const {
    followUnits();
    return Fmt::tempShort(c);
}
QString Formatters::energy(double value, bool watts) const {
    return Fmt::energy(value, watts);
}
QString Formatters::number(double value) const {
    return Fmt::number(value);
}
QString Formatters::count(double n, const QString& one, const QString& many) const {
    return Fmt::count(qint64(n), one, many);
}
// The fraction is cut off, not rounded, before the wording is chosen: 1.9 is treated as 1.
QString Formatters::noun(double n, const QString& one, const QString& many) const {
    return Fmt::noun(qint64(n), one, many);
}
QString Formatters::duration(int minutes) const {
    return Fmt::duration(minutes);
}
QString Formatters::hours(double h) const {
    return Fmt::hours(h);
}
QString Formatters::ago(const QDateTime& d) const {
    return Fmt::ago(d);
}
QString Formatters::relativeDate(const QDateTime& d) const {
    return Fmt::relativeDate(d);
}
QString Formatters::clock(const QDateTime& d) const {
    return Fmt::clock(d);
}
QString Formatters::clockFull(const QDateTime& d) const {
    return Fmt::clockFull(d);
}
QString Formatters::axisTime(const QDateTime& d, double span) const {
    return Fmt::axisTime(d, span);
}
