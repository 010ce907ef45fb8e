#pragma once
// Text formatters, so that a size, a rate, a temperature or a moment reads the same everywhere.
// The unit settings (units.temperature, units.network, units.storage) are read at every call.
#include <QDateTime>
#include <QList>
#include <QString>

namespace Fmt {
bool fahrenheit();
bool networkBits();
bool binarySizes();

QString bytes(double value, int decimals = 1);
// The unit a chart of byte counts reads in, from its largest value, as bytes() would write that
// value ("B", "KB", "MB", …), with what to divide each value by.
struct ByteScale {
    double divisor = 1;
    QString unit = QStringLiteral("B");
};
ByteScale byteScale(double largest);
QString mem(double value);
QString rate(double bytesPerSecond);
QString shortRate(double bytesPerSecond);

QString percent(double fraction, int decimals = 0);
QString percentDown(double fraction);

QString temp(double celsius, int decimals = 0);
QString tempShort(double celsius);

QString energy(double value, bool watts);
QString number(double value);
// A count and its noun, which takes the plural for every count but 1: "1 group", "3 groups".
// `many` is the plural where it is not the noun plus "s" ("1 copy", "2 copies").
QString count(qint64 n, const QString& one, const QString& many = {});
// The noun alone as a count takes it.
QString noun(qint64 n, const QString& one, const QString& many = {});

QString duration(int minutes);
QString hours(double hours);

QString ago(const QDateTime& date, const QDateTime& now = QDateTime::currentDateTime());
QString relativeDate(const QDateTime& date, const QDateTime& now = QDateTime::currentDateTime());
QString clock(const QDateTime& date, const QDateTime& now = QDateTime::currentDateTime());
QString clockFull(const QDateTime& date);

double span(const QList<QDateTime>& dates);
QList<QDateTime> axisTicks(const QDateTime& lower, const QDateTime& upper, int count);
QList<QDateTime> axisTicks(const QList<QDateTime>& dates, int count);
QString axisTime(const QDateTime& date, double span, const QDateTime& now = QDateTime::currentDateTime());
} // namespace Fmt
