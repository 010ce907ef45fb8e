#pragma once
// The formatters and tooltip texts callable from QML as the singleton `Formatters`, so a
// screen never formats a number its own way.
//
// A formatter that follows the unit settings (`bytes`, `temp`, …) reads the property `units` as it
// formats, through the engine, so the binding that called it depends on `units` and reads again
// when a unit setting changes: every open screen shows the new unit at once.
#include <QDateTime>
#include <QJSValue>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class Formatters : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int units READ units NOTIFY unitsChanged)
    Q_PROPERTY(bool fahrenheit READ fahrenheit NOTIFY unitsChanged)
public:
    static Formatters* create(QQmlEngine*, QJSEngine* engine);
    explicit Formatters(QJSEngine* engine);
    // Moves on with every change of a unit setting.
    int units() const { return m_units; }
    bool fahrenheit() const;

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
    Q_INVOKABLE QString count(double n, const QString& one, const QString& many = {}) const;
    Q_INVOKABLE QString noun(double n, const QString& one, const QString& many = {}) const;
    Q_INVOKABLE QString duration(int minutes) const;
    Q_INVOKABLE QString hours(double hours) const;
    Q_INVOKABLE QString ago(const QDateTime& date) const;
    Q_INVOKABLE QString relativeDate(const QDateTime& date) const;
    Q_INVOKABLE QString clock(const QDateTime& date) const;
    Q_INVOKABLE QString clockFull(const QDateTime& date) const;
    Q_INVOKABLE QString axisTime(const QDateTime& date, double span) const;

signals:
    void unitsChanged();

private:
    // Reads `units` as QML would, so the binding being evaluated depends on it.
    void followUnits() const;
    QJSEngine* m_engine;
    mutable QJSValue m_self;
    int m_units = 0;
};
