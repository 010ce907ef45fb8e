/*
 * Hands QML calls on to the `Fmt` and `Hover` functions, converting arguments where the QML type
 * and the C++ type differ. Formatters that depend on the unit settings first call `followUnits`,
 * which ties the calling binding to the `units` property. A change of a unit setting moves
 * `m_units` on and emits `unitsChanged`, and that makes those bindings run again.
 */
#include "Views/Style/FmtBridge.h"

#include "Core/Base/Fmt.h"
#include "Core/Base/Settings.h"
#include "Views/Charts/ChartMath.h"

#include <QJSEngine>

FmtBridge* FmtBridge::create(QQmlEngine*, QJSEngine* engine) {
    return new FmtBridge(engine);
}

// One per engine, the engine's child.
FmtBridge::FmtBridge(QJSEngine* engine) : QObject(engine), m_engine(engine) {
    // The number in `m_units` carries no meaning of its own; it only has to differ from the last
    // one. It moves before the signal, so a binding that reads again sees the new value.
    Settings::shared().watch(SettingKey::units(), this, [this] {
        ++m_units;
        emit unitsChanged();
    });
}

// The value read is dropped on purpose: reading through the engine's wrapper is what records the
// dependency, which a plain C++ call to a getter would not do. The wrapper is made on first use
// and kept in `m_self`. Without an engine there is no binding to tie, so nothing happens.
void FmtBridge::followUnits() const {
    if (!m_engine) return;
    if (m_self.isUndefined()) m_self = m_engine->newQObject(const_cast<FmtBridge*>(this));
    m_self.property(QStringLiteral("units"));
}

bool FmtBridge::fahrenheit() const {
    return Fmt::fahrenheit();
}
QString FmtBridge::bytes(double value, int decimals) const {
    followUnits();
    return Fmt::bytes(value, decimals);
}
QString FmtBridge::mem(double value) const {
    followUnits();
    return Fmt::mem(value);
}
QString FmtBridge::rate(double v) const {
    followUnits();
    return Fmt::rate(v);
}
QString FmtBridge::shortRate(double v) const {
    followUnits();
    return Fmt::shortRate(v);
}
QString FmtBridge::percent(double f, int decimals) const {
    return Fmt::percent(f, decimals);
}
QString FmtBridge::percentDown(double f) const {
    return Fmt::percentDown(f);
}
QString FmtBridge::temp(double c, int decimals) const {
    followUnits();
    return Fmt::temp(c, decimals);
}
QString FmtBridge::tempShort(double c) const {
    followUnits();
    return Fmt::tempShort(c);
}
QString FmtBridge::energy(double value, bool watts) const {
    return Fmt::energy(value, watts);
}
QString FmtBridge::number(double value) const {
    return Fmt::number(value);
}
// QML numbers are doubles; the cast drops the fraction towards zero, so 2.9 counts as 2.
QString FmtBridge::count(double n, const QString& one, const QString& many) const {
    return Fmt::count(qint64(n), one, many);
}
QString FmtBridge::noun(double n, const QString& one, const QString& many) const {
    return Fmt::noun(qint64(n), one, many);
}
QString FmtBridge::duration(int minutes) const {
    return Fmt::duration(minutes);
}
QString FmtBridge::hours(double h) const {
    return Fmt::hours(h);
}
QString FmtBridge::ago(const QDateTime& d) const {
    return Fmt::ago(d);
}
QString FmtBridge::relativeDate(const QDateTime& d) const {
    return Fmt::relativeDate(d);
}
QString FmtBridge::clock(const QDateTime& d) const {
    return Fmt::clock(d);
}
QString FmtBridge::clockFull(const QDateTime& d) const {
    return Fmt::clockFull(d);
}
QString FmtBridge::axisTime(const QDateTime& d, double span) const {
    return Fmt::axisTime(d, span);
}

// An entry that is no date becomes an invalid QDateTime rather than being skipped, so the
// positions in the list still match `index`.
QString HoverBridge::title(int index, int count, const QVariantList& times) const {
    QList<QDateTime> t;
    for (const QVariant& v : times)
        t.append(v.toDateTime());
    return Hover::title(index, count, t);
}

QString HoverBridge::scaled(double value, const QString& unit, const QVariant& decimals) const {
    std::optional<int> d;
    // Undefined from QML arrives as an invalid variant and null as a valid one that is null, hence
    // both tests. A given 0 passes them and asks for no decimals, which is not the same as leaving
    // the argument out.
    if (decimals.isValid() && !decimals.isNull()) d = decimals.toInt();
    return Hover::scaled(value, unit, d);
}
