#pragma once
// The overview's rules: the score's colour, the metric cards' texts and status colours, the
// attention card's verdict pieces, the breakdown's points, the busiest apps and the header's
// machine line. Colours are named tones ("good", "warn", "bad", "secondary", "tertiary") that
// the screen maps onto its palette.
#include "Core/Monitor/BatteryReader.h"
#include "Core/Monitor/HealthAssessment.h"
#include "Core/Processes/ProcessTypes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

struct Fan;
struct VolumeInfo;

struct Toned {
    QString text;
    QString tone;
    bool operator==(const Toned&) const = default;
};

namespace OverviewCards {
QString scoreTone(std::optional<int> score);
Toned pressureBadge(bool known, int pressure);

struct StorageBar {
    double used = 0, purgeable = 0;
    double capacity = 0; // what the bar is drawn over
    QString tone;
};
StorageBar storage(const VolumeInfo& volume);

QString batteryStatus(const BatteryInfo& b);
// "—" in the secondary style for a battery that gives no design capacity.
Toned batteryHealth(const BatteryInfo& b);
QString batteryPower(const BatteryInfo& b);

double ssdLifeLeft(int percentageUsed);
QString ssdTone(int percentageUsed, int criticalWarning);

Toned temperatureBand(double celsius);
QString fanName(const Fan& fan, const QList<Fan>& fans);
QString fanSpeed(double rpm);
// The busiest GPU; the earliest wins a tie.
int chosenGPU(const QList<double>& utilization);

// The six busiest apps by their load as shown (one decimal): apps that read alike keep the order
// they were last shown in (their places by id in `shown`), the rest follow in published order.
QList<AppGroup> topApps(const QList<AppGroup>& groups, const QHash<QString, int>& shown = {});
QString loadText(double cpu);

// The attention card's pill, status symbol and tint.
Toned attentionPill(const HealthAssessment& a);
struct Symbol {
    QString name;
    QString tone;
    bool operator==(const Symbol&) const = default;
};
Symbol attentionSymbol(const HealthAssessment& a);
QString toneOf(ReadingHealth h);
Symbol statusSymbol(ReadingHealth h);
// "−3 pts", or empty where no points are shown.
QString pointsText(const HealthCheck& c);

// PRETTY_HOSTNAME from the machine-info file, else the host name; "Computer" when neither.
QString hostName(const QString& machineInfoPath = QStringLiteral("/etc/machine-info"));
QString processorBrand(const QString& brand);
} // namespace OverviewCards
