#pragma once
// Where the installed fan helper lives on this system: one table for the application, the
// helper's own default and the installation scripts, so the three always agree.
namespace Platform::FanHelperPaths {
// The helper's socket; the helper takes another only from RURODIDA_FAN_SOCKET.
constexpr const char* kSocket = "/run/rurodida-fan-helper.sock";
// Beside the socket: the record of the fans a killed helper may have left forced.
constexpr const char* kStateFile = "/run/rurodida-fan-helper.state";
constexpr const char* kInstalledHelper = "/usr/local/libexec/rurodida/RurodidaFanHelper";
constexpr const char* kInstalledHelperDir = "/usr/local/libexec/rurodida";
constexpr const char* kUnitFile = "/etc/systemd/system/rurodida-fan-helper.service";
constexpr const char* kUnitName = "rurodida-fan-helper.service";
// The shipped helper's file name, beside the application or in the prefix's libexec folder.
constexpr const char* kShippedName = "RurodidaFanHelper";
} // namespace Platform::FanHelperPaths
