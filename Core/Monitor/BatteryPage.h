#pragma once
// What the battery page says about one battery reading: the cards' texts, colours and bars, and
// the windows, gap thresholds and cuts of its charts and energy list. Pure functions, so every
// sentence can be checked against a reading.
#include "Core/Base/ChartRecords.h"
#include "Core/Monitor/BatteryHealthStore.h"
#include "Core/Monitor/BatteryReader.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace BatteryPage {

// The colour a text or a gauge is drawn in, named by its role; the view maps it to the theme.
enum class Tone { primary, secondary, good, warn, bad, battery, disk };

// One figure of a card: a small label over a value.
struct Metric {
    QString label;
    QString value;
    Tone tone = Tone::primary;
    bool operator==(const Metric&) const = default;
};

// A bar of total 1.
struct Bar {
    double value = 0;
    Tone tone = Tone::good;
    bool operator==(const Bar&) const = default;
};

// One line of the details table.
struct Row {
    QString key;
    QString value;
    Tone tone = Tone::primary;
    bool operator==(const Row&) const = default;
};

// What the energy list uses of one app group of the process sampler.
struct EnergyApp {
    QString id;
    QString name;
    QString iconPath;  // may be empty
    double power = -1; // −1 when no figure is known
    bool operator==(const EnergyApp&) const = default;
};

struct EnergyRow {
    EnergyApp app;
    double bar = 0; // the app's power against the first listed app's
    bool operator==(const EnergyRow&) const = default;
};

// The page header's subtitle; without a battery the page shows nothing else.
QString subtitle(const BatteryInfo& b);
QString chargeSymbol(const BatteryInfo& b);

// Health: the full-charge capacity against the design capacity, when there is one.
std::optional<double> healthRatio(const BatteryInfo& b);
// The ratio capped at 1, 0 without a design capacity.
double shownHealth(const BatteryInfo& b);
Tone healthTone(const BatteryInfo& b);
// The health ring's label: the shown health cut to a whole percent, "—" when unmeasured.
QString healthText(const BatteryInfo& b);
// The health pill, none for a battery without a design capacity.
std::optional<QString> healthPill(const BatteryInfo& b);
QString holdsLine(const BatteryInfo& b);
QString cyclesLine(const BatteryInfo& b);
Bar cycleBar(const BatteryInfo& b);

// Plugged in and charging slowly near the top while the system already shows 100 %.
bool isToppingUp(const BatteryInfo& b);

// The charge card.
Tone chargeTone(const BatteryInfo& b);
QString chargeCaption(const BatteryInfo& b);
QString statusLabel(const BatteryInfo& b);
QString statusValue(const BatteryInfo& b);
// The sentence under the status; clock times in the locale's short time format.
std::optional<QString> timeLine(const BatteryInfo& b, const QDateTime& now, const QLocale& locale);
Metric flowMetric(const BatteryInfo& b);
std::optional<Metric> chargerMetric(const BatteryInfo& b);

// The power card: its figures in order and the sentence beneath them.
QList<Metric> powerMetrics(const BatteryInfo& b);
QString plugLine(const BatteryInfo& b);

QList<Row> details(const BatteryInfo& b, const QDateTime& now);
QString currentText(const BatteryInfo& b);
// The worn-battery tip names Apple's rule only on Apple hardware.
QStringList tips(const BatteryInfo& b, bool appleHardware = false);

// The row of a battery whose driver holds a charge limit; none when it holds none.
std::optional<QString> chargeLimitLine(const BatteryInfo& b);

// The reminder's threshold as shown beside its slider: cut to a whole number.
QString thresholdText(double threshold);

// Charge history: seven days, at most about 600 samples, a chart from three samples on.
constexpr qint64 kChargeWindow = 604800;
constexpr int kChargeMaximum = 600;
// Samples further apart than this are joined by a dashed line.
double chargeMaxGap(double spanSeconds, int maximum);
bool showsChargeChart(qsizetype samples);
// "Lowest 24%", none without samples.
std::optional<QString> lowestText(const QList<LineSample>& samples);

// Power draw: the chosen window, a five-point moving average, a chart from two samples on.
enum class PowerRange { hour, six, day, week };
QList<PowerRange> powerRanges();
QString powerRangeText(PowerRange r);
std::optional<PowerRange> powerRangeFrom(const QString& text);
qint64 powerRangeSpan(PowerRange r);
constexpr int kPowerWindow = 5;
constexpr double kPowerMaxGap = 900;
bool showsPowerChart(qsizetype samples);
QString rightNowText(const BatteryInfo& b);

// Health over time: one sample per daily point, a chart from two points on.
constexpr double kHealthMaxGap = 259200;
QList<LineSample> healthSamples(const QList<BatteryHealthStore::Point>& points);
bool showsHealthChart(qsizetype points);
QString todayText(const BatteryInfo& b);

// The apps with a power figure above 0, largest first (equal ones in the sampler's order), at
// most `maximum` of them.
QList<EnergyRow> energyApps(const QList<EnergyApp>& groups, int maximum = 8);

} // namespace BatteryPage
