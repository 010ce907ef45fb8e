// The shared engine's sources: the readers of this computer and the engines of the other screens
// (computer information, startup items, the security, malware and backup checks, the disk
// benchmark), each through the few fields the checkup reads.
#include "Core/Base/Shell.h"
#include "Core/Bluetooth/BluetoothReader.h"
#include "Core/Checkup/CheckupEngine.h"
#include "Core/Checkup/CheckupMachine.h"
#include "Core/Checkup/CheckupSteps.h"
#include "Core/Fans/SSDInfo.h"
#include "Core/Monitor/SystemInfo.h"
#include "Core/Security/BackupInspector.h"
#include "Core/Security/Security.h"
#include "Core/Security/ThreatCheck.h"
#include "Core/StressTest/DiskBenchmark.h"
#include "Core/SystemTools/HardwareProfile.h"
#include "Core/SystemTools/MacInfoReader.h"
#include "Core/SystemTools/StartupItems.h"
#include "Core/WiFi/WiFiReader.h"
#include "Platform/Tools/ToolPaths.h"

#include <unistd.h>

// Calling this reads nothing: it only fills in functions, and each reading happens when its
// function is called. A source can thus be replaced in the options without touching the computer.
CheckupEngine::Options CheckupEngine::machineOptions() {
    Options o;
    o.hardwareProfile = [] { return HardwareProfile::json().toUtf8(); };
    // There are two steps here: the outer function hands out a reader, and only calling that
    // reader collects the specs.
    o.specs = [] {
        return []() -> std::optional<Checkup::MacSpecs> {
            const MacSpecs s = MacInfoReader::read();
            return Checkup::MacSpecs{s.marketingName, s.modelID, s.chip, s.memory, s.serial};
        };
    };
    o.enrollment = []() -> std::optional<QString> {
        const QString profiles = QStringLiteral("/usr/bin/profiles");
        // Without the tool, or with blank output, the answer is none, so ownership reports the row
        // as not checked instead of claiming that nobody manages the computer.
        if (!Platform::hasTool(profiles)) return std::nullopt;
        const QString out = Shell::run(profiles, {"status", "-type", "enrollment"}, true);
        if (out.trimmed().isEmpty()) return std::nullopt;
        return out;
    };
    o.accounts = []() -> std::optional<QStringList> {
        // The directory tool where there is one, else the passwd database.
        const QString dscl = QStringLiteral("/usr/bin/dscl");
        if (Platform::hasTool(dscl)) {
            const QString out = Shell::run(dscl, {".", "list", "/Users", "UniqueID"});
            // Any text from the tool settles the matter, even if parsing it leaves an empty list.
            // The passwd database is used only when the tool is absent or prints nothing.
            if (!out.trimmed().isEmpty()) return CheckupSteps::parseDsclUsers(out);
        }
        return CheckupMachine::loginAccounts();
    };
    o.appleHardware = [] { return CheckupMachine::appleHardware(); };
    o.osVersion = [] { return SystemInfo::osVersion(); };
    o.computerName = [] { return CheckupMachine::computerName(); };
    o.ssds = [] { return SSDReader::readAll(); };
    o.nvmeControllers = [] { return CheckupMachine::nvmeControllers(); };
    // The profiler's answer goes first where the tool exists. Output that names no TRIM state is
    // no answer, so rootTrim then works it out from the startup drive.
    o.trim = []() -> std::optional<Checkup::Trim> {
        const QString profiler = QStringLiteral("/usr/sbin/system_profiler");
        if (Platform::hasTool(profiler)) {
            const QString out = Shell::run(profiler, {"SPNVMeDataType", "SPSerialATADataType"});
            if (const auto profiled = CheckupSteps::parseTrimProfile(out)) return profiled;
        }
        return CheckupMachine::rootTrim();
    };
    // The user, the time and the uptime are taken at each call, so the 90 days end when the check
    // runs and not when the options were built.
    o.stability = [] {
        return CheckupMachine::stability({}, getuid(), QDateTime::currentDateTime(), SystemInfo::uptime());
    };
    // The result here is always a list: no startup items gives an empty one, never none.
    o.startupItems = []() -> std::optional<QList<Checkup::StartupItem>> {
        QList<Checkup::StartupItem> out;
        for (const StartupItem& i : StartupItems::load())
            out << Checkup::StartupItem{i.systemOwned, i.disabled};
        return out;
    };
    o.security = []() -> std::optional<QList<Checkup::SecurityCheck>> {
        QList<Checkup::SecurityCheck> out;
        // The status crosses over by its number, so both Status enums must list their values in
        // the same order. Reordering one would still compile but change what a check reports.
        for (const SecurityCheck& c : Security::run())
            out << Checkup::SecurityCheck{c.title, Checkup::SecurityCheck::Status(int(c.status)), c.value,
                                          c.explanation};
        return out;
    };
    o.threats = []() -> std::optional<QList<Checkup::ThreatFinding>> {
        QList<Checkup::ThreatFinding> out;
        // The severity is carried over by number too, with the same need for matching enums.
        // Nothing else of a finding is passed on.
        for (const ThreatFinding& f : ThreatCheck::run())
            out << Checkup::ThreatFinding{Checkup::ThreatFinding::Severity(int(f.severity))};
        return out;
    };
    o.backup = []() -> std::optional<Checkup::BackupStatus> {
        const BackupStatus b = BackupInspector::status();
        return Checkup::BackupStatus{b.configured, b.lastBackup};
    };
    // Asks the same shared benchmark that run starts, so it also notices a test begun elsewhere in
    // the program.
    o.benchmark.running = [] { return DiskBenchmark::shared().running(); };
    o.benchmark.run = [](const QString& volume, int sizeMB,
                         std::function<void(std::optional<Checkup::DiskSpeed>)> done) {
        // The callback keeps its own copy of done, so it can still be called after this function
        // has returned. A benchmark without a result passes on none.
        DiskBenchmark::shared().run(volume, qint64(sizeMB), [done](std::optional<DiskBenchmark::Result> r) {
            // The values go in by position, write before read. Swapped, they would still compile,
            // and diskSpeed would judge the wrong one.
            if (r)
                done(Checkup::DiskSpeed{r->writeMBps, r->readMBps});
            else
                done(std::nullopt);
        });
    };
    // Rebuilds the benchmark's own result type to borrow its wording. Only the sentence is taken;
    // the status comes from diskSpeed, with its limit of 150 MB/s for reading.
    o.benchmark.verdictDetail = [](const Checkup::DiskSpeed& s) {
        DiskBenchmark::Result r;
        r.writeMBps = s.writeMBps;
        r.readMBps = s.readMBps;
        return DiskBenchmark::verdict(r).detail;
    };
    o.wifi = []() -> std::optional<WiFiInfo> { return WiFiReader::shared().read(); };
    o.bluetooth = []() -> std::optional<BluetoothReading> { return BluetoothReader::read(); };
    return o;
}
