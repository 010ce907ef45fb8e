#pragma once
// The nine steps of the checkup as pure functions of what they read: each turns its sources into
// one titled group of judged items with fixed texts and thresholds. Sources that are absent give
// "Not checked" items, which never count either way.
#include "Core/Checkup/CheckupReport.h"
#include "Core/Checkup/CheckupSources.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantMap>

struct BatteryInfo;
struct SSDInfo;
struct VolumeInfo;
struct SensorSnapshot;
struct MemorySample;
struct WiFiInfo;
struct BluetoothReading;

namespace CheckupSteps {

// The item of a source this computer could not give.
QString notCheckedDetail();
CheckItem notChecked(const QString& title, const std::optional<QString>& section = std::nullopt);
CheckItem item(const QString& title, const QString& value, const QString& detail, CheckItem::Status status,
               const std::optional<QString>& section = std::nullopt);

// Step 1 and 2: who the computer is, and whether anyone else controls it.
QVariantMap parseHardwareJSON(const QByteArray& json);
CheckGroup identity(const std::optional<Checkup::MacSpecs>& specs, const QString& osVersion,
                    const QList<VolumeInfo>& volumes, bool appleHardware);
// Whether the enrollment text names a management: none when the tool gave nothing.
enum class Enrollment { none, mdm, dep };
std::optional<Enrollment> parseEnrollment(const QString& output);
// The directory tool's "name UID" lines with UIDs from 500 to 59999.
QStringList parseDsclUsers(const QString& output);
// The login accounts of a passwd text, in the UID range of the login.defs text (1000–60000 by
// default).
struct UidRange {
    qint64 min = 1000;
    qint64 max = 60000;
};
UidRange parseLoginDefs(const QString& text);
QStringList parsePasswd(const QString& text, const UidRange& range);
CheckGroup ownership(const QVariantMap& hardware, bool appleHardware,
                     const std::optional<QString>& enrollment, const std::optional<QStringList>& accounts);

// Steps 3 to 5: the parts that wear out.
std::optional<CheckGroup> battery(const BatteryInfo& b, bool appleHardware);
struct StorageFacts {
    QList<SSDInfo> ssds;
    bool unreadableDrives = false; // NVMe controllers are there, but their logs could not be read
    std::optional<Checkup::Trim> trim;
    QList<VolumeInfo> volumes;
};
// The storage profile's TRIM lines; none when neither is there.
std::optional<Checkup::Trim> parseTrimProfile(const QString& output);
CheckGroup storage(const StorageFacts& facts);
CheckItem diskSpeed(const Checkup::DiskSpeed& result, const QString& verdictDetail);
// The disk speed item when the person chose not to run the test.
CheckItem diskSpeedSkipped();
QString diskSpeedSkippedDetail();
CheckGroup stability(const Checkup::Stability& s);

// Steps 6 to 9: how the computer behaves now, and how well it is protected.
std::optional<CheckGroup> thermals(const SensorSnapshot& sensors, double cpuLoad);
CheckGroup performance(const MemorySample& memory, const std::optional<QList<Checkup::StartupItem>>& startup);
CheckGroup security(const std::optional<QList<Checkup::SecurityCheck>>& checks,
                    const std::optional<QList<Checkup::ThreatFinding>>& findings);
CheckGroup backupAndConnectivity(const std::optional<Checkup::BackupStatus>& backup,
                                 const std::optional<WiFiInfo>& wifi,
                                 const std::optional<BluetoothReading>& bluetooth, const QDateTime& now);

// The title both the skipped security row and the backup item carry.
inline constexpr char kBackupsTitle[] = "Backups";

} // namespace CheckupSteps
