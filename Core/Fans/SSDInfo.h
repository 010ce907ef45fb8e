#pragma once
// SSDInfo is one NVMe drive's identity and SMART health figures, with the verdict the screens show;
// SSDReader.readAll turns the SMART access function's records into these values.
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

struct CSMARTInfo;

struct SSDVerdict {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString detail MEMBER detail)
public:
    QString title;
    QString detail;
    bool operator==(const SSDVerdict&) const = default;
};

struct SSDInfo {
    Q_GADGET
    Q_PROPERTY(QString id READ id)
    Q_PROPERTY(QString model MEMBER model)
    Q_PROPERTY(QString serial MEMBER serial)
    Q_PROPERTY(QString firmware MEMBER firmware)
    Q_PROPERTY(int criticalWarning MEMBER criticalWarning)
    Q_PROPERTY(int temperature MEMBER temperature)
    Q_PROPERTY(int availableSpare MEMBER availableSpare)
    Q_PROPERTY(int spareThreshold MEMBER spareThreshold)
    Q_PROPERTY(int percentageUsed MEMBER percentageUsed)
    Q_PROPERTY(double bytesRead MEMBER bytesRead)
    Q_PROPERTY(double bytesWritten MEMBER bytesWritten)
    Q_PROPERTY(double readCommands MEMBER readCommands)
    Q_PROPERTY(double writeCommands MEMBER writeCommands)
    Q_PROPERTY(double powerCycles MEMBER powerCycles)
    Q_PROPERTY(double powerOnHours MEMBER powerOnHours)
    Q_PROPERTY(double unsafeShutdowns MEMBER unsafeShutdowns)
    Q_PROPERTY(double mediaErrors MEMBER mediaErrors)
    Q_PROPERTY(double errorLogEntries MEMBER errorLogEntries)
    Q_PROPERTY(SSDVerdict verdict READ verdict)
    Q_PROPERTY(bool temperatureKnown READ temperatureKnown)
public:
    QString model;
    QString serial;
    QString firmware;
    int criticalWarning = 0;
    int temperature = 0; // °C
    int availableSpare = 0;
    int spareThreshold = 0;
    int percentageUsed = 0;
    double bytesRead = 0;
    double bytesWritten = 0;
    double readCommands = 0;
    double writeCommands = 0;
    double powerCycles = 0;
    double powerOnHours = 0;
    double unsafeShutdowns = 0;
    double mediaErrors = 0;
    double errorLogEntries = 0;

    // serial when not empty, else model
    QString id() const;
    SSDVerdict verdict() const;
    // False when the drive left its temperature field empty (0 K reads as −273 °C) or reported
    // something no drive can be; screens show no figure then.
    bool temperatureKnown() const;

    static SSDInfo from(const CSMARTInfo& record);
    bool operator==(const SSDInfo&) const = default;
};

namespace SSDReader {
// Reads every drive anew through csmart_read_all with 8 slots; at most 8, in system order.
QList<SSDInfo> readAll();
// The conversion alone: records 0 … count − 1.
QList<SSDInfo> convert(const CSMARTInfo* records, int count);
} // namespace SSDReader

Q_DECLARE_METATYPE(SSDVerdict)
Q_DECLARE_METATYPE(SSDInfo)
