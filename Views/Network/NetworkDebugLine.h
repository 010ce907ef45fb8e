#pragma once
// The developers' one line per details cycle while netDebug is on: how much live traffic the
// page has to draw, beside the whole dump that comes once per opening.
#include <QString>

class SystemMonitor;

namespace NetworkDebugLine {
// Standard output, flushed at once so a piped reader sees each cycle as it happens.
void print(const SystemMonitor& monitor, const QString& range);
} // namespace NetworkDebugLine
