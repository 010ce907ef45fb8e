#pragma once
// What the checkup's steps take from engines of other screens: the few fields it reads of each,
// in its own records, so an engine joins through a small adapter. A source that is absent (its
// engine is not there, or this computer has nothing to read) is std::nullopt and its items read
// "Not checked".
#include <QDateTime>
#include <QString>
#include <optional>

namespace Checkup {

// The machine specifications (the computer information reader).
struct MacSpecs {
    QString marketingName;
    QString modelID;
    QString chip;
    QString memory;
    QString serial;
};

// One row of the security check.
struct SecurityCheck {
    enum class Status { good, warn, bad, info, unknown };
    QString title;
    Status status = Status::info;
    QString value;
    QString explanation;
};

// One finding of the malware check.
struct ThreatFinding {
    enum class Severity { info, review, suspicious, adware };
    Severity severity = Severity::info;
};

// The backup inspector's answer.
struct BackupStatus {
    bool configured = false;
    std::optional<QDateTime> lastBackup;
};

// One startup item; `fromSystem` marks the system's own, which never count.
struct StartupItem {
    bool fromSystem = false;
    bool disabled = false;
};

// One finished disk benchmark, in megabytes (10^6 bytes) per second.
struct DiskSpeed {
    double writeMBps = 0;
    double readMBps = 0;
};

// TRIM of the startup volume's drive; none where the drive does not need it.
enum class Trim { on, off };

// Crash and panic counts of the last 90 days; none where nothing on this computer keeps them.
struct Stability {
    std::optional<int> panics;
    std::optional<int> crashes;
    double uptime = 0; // seconds
};

} // namespace Checkup
