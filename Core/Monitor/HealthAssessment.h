#pragma once
// HealthAssessment judges the machine from one snapshot of the monitor's readings: six checks, a
// 0–100 score from the four that count, and the headline texts. A reading that could not be taken
// is reported as unavailable and left out of the score, never counted as healthy. A pure value:
// built from plain records (HealthInput), so tests and screens feed it whatever they hold.
#include "Core/Fans/SSDInfo.h"
#include "Core/Monitor/BatteryReader.h"
#include "Core/Monitor/MemoryReader.h"
#include "Core/Monitor/SensorReader.h"
#include "Core/Monitor/VolumeReader.h"
#include "Core/Navigation/Section.h"
#include "Platform/Kernel/LinuxSystemInfo.h"
#include "Platform/Kernel/ThermalState.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

enum class ReadingHealth { normal, notable, action, unavailable, pending };
QString readingHealthName(ReadingHealth h); // "normal", "notable", … for QML

struct HealthCheck {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString status READ statusName)
    Q_PROPERTY(QString reading MEMBER reading)
    Q_PROPERTY(QVariant explanation READ explanationValue)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(bool inScore MEMBER inScore)
    Q_PROPERTY(double pointsLost MEMBER pointsLost)
    Q_PROPERTY(QVariant target READ targetName) // the section's case name, undefined when none
    Q_PROPERTY(QStringList missingParts MEMBER missingParts)
public:
    QString id;
    QString title;
    QString symbol;
    ReadingHealth status = ReadingHealth::unavailable;
    QString reading;
    std::optional<QString> explanation;
    QString source;
    bool inScore = false;
    double pointsLost = 0;
    std::optional<Section> target;
    QStringList missingParts;

    QString statusName() const { return readingHealthName(status); }
    QVariant explanationValue() const { return explanation ? QVariant(*explanation) : QVariant(); }
    QVariant targetName() const { return target ? QVariant(target->caseName()) : QVariant(); }
    bool operator==(const HealthCheck&) const = default;
};

struct HealthInput {
    bool hasSampled = false;
    BatteryInfo battery;
    QList<SSDInfo> ssds;
    std::optional<VolumeInfo> rootVolume;
    MemorySample memory;
    SensorSnapshot sensors;
    ThermalState thermal = ThermalState::nominal;
    // Texts that name that maker's service rules say so only on its machines.
    bool appleHardware = false;
};

struct HealthAssessment {
    Q_GADGET
    Q_PROPERTY(bool ready MEMBER ready)
    Q_PROPERTY(QVariant score READ scoreValue)
    Q_PROPERTY(QVariantList checks READ checkList)
    Q_PROPERTY(QVariantList concerns READ concernList)
    Q_PROPERTY(QVariantList incompletelyMeasured READ incompleteList)
    Q_PROPERTY(QVariantList normal READ normalList)
    Q_PROPERTY(int scoredCount READ scoredCount)
    Q_PROPERTY(int scoredTotal READ scoredTotal)
    Q_PROPERTY(QString worst READ worstName)
    Q_PROPERTY(QString headline READ headline)
    Q_PROPERTY(QString headlineDetail READ headlineDetail)
    Q_PROPERTY(QVariant coverageLine READ coverageLineValue)
public:
    bool ready = false;
    std::optional<int> score;
    QList<HealthCheck> checks;

    HealthAssessment() = default;
    explicit HealthAssessment(const HealthInput& input);
    // From the monitor's current values on the calling thread (the main thread), with the
    // system's thermal state read now. A template so this value does not depend on the monitor.
    template <typename Monitor> static HealthAssessment fromMonitor(const Monitor& m) {
        HealthInput in;
        in.hasSampled = m.hasSampled();
        in.battery = m.battery();
        in.ssds = m.ssds();
        in.rootVolume = m.rootVolume();
        in.memory = m.memory();
        in.sensors = m.sensors();
        in.thermal = Platform::thermalState();
        in.appleHardware = Platform::isAppleHardware();
        return HealthAssessment(in);
    }

    QList<HealthCheck> concerns() const;
    QList<HealthCheck> incompletelyMeasured() const;
    QList<HealthCheck> normal() const;
    int scoredCount() const;
    int scoredTotal() const;
    ReadingHealth worst() const;
    QString headline() const;
    QString headlineDetail() const;
    std::optional<QString> coverageLine() const;

    // Names as English prose: "Battery, SSD health and Memory".
    static QString list(const QStringList& names);

    QVariant scoreValue() const { return score ? QVariant(*score) : QVariant(); }
    QVariantList checkList() const;
    QVariantList concernList() const;
    QVariantList incompleteList() const;
    QVariantList normalList() const;
    QString worstName() const { return readingHealthName(worst()); }
    QVariant coverageLineValue() const;
    bool operator==(const HealthAssessment&) const = default;
};

Q_DECLARE_METATYPE(HealthCheck)
Q_DECLARE_METATYPE(HealthAssessment)
