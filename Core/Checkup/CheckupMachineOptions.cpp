// The shared engine's sources: the readers of this computer. The computer information reader,
// the startup items, the security, malware and backup checks and the disk benchmark join here as
// their engines arrive; until then their items read "Not checked".
#include "Core/Base/Shell.h"
#include "Core/Bluetooth/BluetoothReader.h"
#include "Core/Checkup/CheckupEngine.h"
#include "Core/Checkup/CheckupMachine.h"
#include "Core/Checkup/CheckupSteps.h"
#include "Core/Fans/SSDInfo.h"
#include "Core/Monitor/SystemInfo.h"
#include "Core/WiFi/WiFiReader.h"

#include <unistd.h>

CheckupEngine::Options CheckupEngine::machineOptions() {
    Options o;
    o.hardwareProfile = [] {
        return Shell::run(QStringLiteral("/usr/sbin/system_profiler"), {"SPHardwareDataType", "-json"})
            .toUtf8();
    };
    o.enrollment = []() -> std::optional<QString> {
        const QString out =
            Shell::run(QStringLiteral("/usr/bin/profiles"), {"status", "-type", "enrollment"}, true);
        if (out.trimmed().isEmpty()) return std::nullopt;
        return out;
    };
    o.accounts = []() -> std::optional<QStringList> {
        // The directory tool where there is one, else the passwd database.
        const QString out = Shell::run(QStringLiteral("/usr/bin/dscl"), {".", "list", "/Users", "UniqueID"});
        if (!out.trimmed().isEmpty()) return CheckupSteps::parseDsclUsers(out);
        return CheckupMachine::loginAccounts();
    };
    o.appleHardware = [] { return CheckupMachine::appleHardware(); };
    o.osVersion = [] { return SystemInfo::osVersion(); };
    o.computerName = [] { return CheckupMachine::computerName(); };
    o.ssds = [] { return SSDReader::readAll(); };
    o.nvmeControllers = [] { return CheckupMachine::nvmeControllers(); };
    o.trim = []() -> std::optional<Checkup::Trim> {
        const QString out = Shell::run(QStringLiteral("/usr/sbin/system_profiler"),
                                       {"SPNVMeDataType", "SPSerialATADataType"});
        if (const auto profiled = CheckupSteps::parseTrimProfile(out)) return profiled;
        return CheckupMachine::rootTrim();
    };
    o.stability = [] {
        return CheckupMachine::stability({}, getuid(), QDateTime::currentDateTime(), SystemInfo::uptime());
    };
    o.wifi = []() -> std::optional<WiFiInfo> { return WiFiReader::shared().read(); };
    o.bluetooth = []() -> std::optional<BluetoothReading> { return BluetoothReader::read(); };
    return o;
}
