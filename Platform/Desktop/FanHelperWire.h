#pragma once
// The words of the fan helper's socket exchange, one JSON object a line each way: the application
// builds its requests from these and the helper reads them with the same, so a renamed field
// cannot leave the two talking past each other.
namespace Platform::FanHelperWire {
// A request's command, under kCommand.
constexpr const char* kCommand = "cmd";
// The wanted state of every fan, under kFans: an array, one object per fan with kMode and kRpm.
constexpr const char* kState = "state";
// Every fan back to the system.
constexpr const char* kAuto = "auto";
// Only the answer. Any command the helper does not know is answered the same way.
constexpr const char* kStatus = "status";

// A fan's entry in a state request.
constexpr const char* kMode = "mode";
constexpr const char* kRpm = "rpm";
constexpr const char* kModeAuto = "auto";
constexpr const char* kModeFixed = "fixed";

// The answer to every request: kOk, kVersion, the hottest CPU reading under kCpu and, under kFans,
// one object per fan with the fields below.
constexpr const char* kOk = "ok";
constexpr const char* kVersion = "version";
constexpr const char* kCpu = "cpu";
constexpr const char* kFans = "fans";
constexpr const char* kActual = "actual";
constexpr const char* kMin = "min";
constexpr const char* kMax = "max";
constexpr const char* kTarget = "target";
// The fan is in manual mode, by whoever put it there.
constexpr const char* kManual = "manual";
// The helper itself holds the fan.
constexpr const char* kOurs = "ours";
} // namespace Platform::FanHelperWire
