#pragma once
// Asking the system's service manager over D-Bus whether a unit runs, without starting or loading
// anything: a unit that was never loaded is simply "inactive".
#include <QString>
#include <optional>

namespace Platform {
// The unit's ActiveState ("active", "inactive", "failed", …); none when the service manager
// cannot be reached (no system bus, or another init system).
std::optional<QString> systemUnitState(const QString& unit);
} // namespace Platform
