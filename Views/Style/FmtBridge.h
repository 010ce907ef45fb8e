/*
 * Declares the two objects through which QML reaches the C++ formatters: one for numbers, units
 * and dates, the other for the texts of chart tooltips.
 */
#pragma once
// The formatters and tooltip texts callable from QML as the singletons `Fmt` and `Hover`, so a
// screen never formats a number its own way.
#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QObject>
#include <QVariant>

// `Fmt` is this class in QML, but in C++ it is what the methods forward to. The default arguments
// count for QML callers as well: `bytes` shows one decimal unless told otherwise, `percent` and
// `temp` none.
class FmtBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Fmt)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString bytes(double value, int decimals = 1) const;
    Q_INVOKABLE QString mem(double value) const;
    Q_INVOKABLE QString rate(double bytesPerSecond) const;
    Q_INVOKABLE QString shortRate(double bytesPerSecond) const;
    Q_INVOKABLE QString percent(double fraction, int decimals = 0) const;
    Q_INVOKABLE QString percentDown(double fraction) const;
    Q_INVOKABLE QString temp(double celsius, int decimals = 0) const;
    Q_INVOKABLE QString tempShort(double celsius) const;
    Q_INVOKABLE QString energy(double value, bool watts) const;
    Q_INVOKABLE QString number(double value) const;
    Q_INVOKABLE QString duration(int minutes) const;
    Q_INVOKABLE QString hours(double hours) const;
    Q_INVOKABLE QString ago(const QDateTime& date) const;
    Q_INVOKABLE QString relativeDate(const QDateTime& date) const;
    Q_INVOKABLE QString clock(const QDateTime& date) const;
    Q_INVOKABLE QString clockFull(const QDateTime& date) const;
    Q_INVOKABLE QString axisTime(const QDateTime& date, double span) const;
};

// Takes loosely typed QML values (a list of variants, a variant for an optional number) and turns
// them into typed ones before calling the C++ `Hover`.
class HoverBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Hover)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString title(int index, int count, const QVariantList& times = {}) const;
    // `decimals` undefined or null means "not given".
    Q_INVOKABLE QString scaled(double value, const QString& unit, const QVariant& decimals = {}) const;
};
